#pragma once
// The unredeemed-coupons report: the chosen clients' coupons not yet
// redeemed, by their creation date (report number 2).
#include "uEXLBaseTesmoraReport.h"

class TEXLTesmoraUnrealiz : public TEXLBaseTesmoraReport {
  RTL_CLASS(TEXLTesmoraUnrealiz, TEXLBaseTesmoraReport)
public:
  TEXLTesmoraUnrealiz(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet);

  TOraStoredProc* ospKestramUnrealiz;
};
