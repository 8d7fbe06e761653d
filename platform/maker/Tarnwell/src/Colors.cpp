#include "Tarnwell/Colors.h"

TColor clDisabled = 0xECECEC;        // light grey
TColor clNotRecord = 0xDCF8FF;       // cream (255, 248, 220)
TColor clHotCaption = 0xA04000;      // deep blue (0, 64, 160)
TColor clPaleBackground = 0xFAEBDE;  // pale blue (222, 235, 250)
TColor clMainBackground = 0xFAF7F5;  // near white (245, 247, 250)
