#pragma once
// The client-coupons report: the coupons of the chosen clients by their
// creation date (report number 0).
#include "uEXLBaseTesmoraReport.h"

// The fields of the client-coupons and unredeemed-coupons reports.
extern const TCouponField CouponStateFields[14];

class TEXLTesmoraClient : public TEXLBaseTesmoraReport {
  RTL_CLASS(TEXLTesmoraClient, TEXLBaseTesmoraReport)
public:
  TEXLTesmoraClient(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet);

  TOraStoredProc* ospKestramClient;
};
