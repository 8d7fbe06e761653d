#pragma once
// The coupon-realisation report: the chosen clients' coupons redeemed in
// the period, by their redemption date with its time (report number 1).
#include "uEXLBaseTesmoraReport.h"

class TEXLTesmoraRealiz : public TEXLBaseTesmoraReport {
  RTL_CLASS(TEXLTesmoraRealiz, TEXLBaseTesmoraReport)
public:
  TEXLTesmoraRealiz(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet);

  // The base's captions and the realisation captions (group 20).
  void FillCaptions() override;

  TOraStoredProc* ospKestramRealiz;
};
