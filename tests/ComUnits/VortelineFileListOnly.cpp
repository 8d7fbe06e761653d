// A dialog library that offers the file list alone.
#include "rtl/Classes.h"
#include "vcl/UIHost.h"

extern "C" void ShowFileList1(TStrings* List, const char* Caption) {
  GetUIHost().ShowMessage(Caption ? Caption : "");
}
