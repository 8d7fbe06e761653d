/*
 * Sets up the unredeemed-coupons report with its own procedure and object names, but with the
 * field table, field list and cell ranges of the client-coupons report.
 */
#include "uEXLTesmoraUnrealiz.h"

#include "uEXLTesmoraClient.h"

namespace {

const TCouponReportLayout UnrealizLayout{
    "EXLTesmoraUnrealiz", "GET_UNREALIZ_COUPONS", "ospKestramUnrealiz", "KestramUnrealiz",
    "WHO;ID;DATE_CREATE;ID_SERVICE", CouponStateFields, {"A1:H5", "A7:H7", "A8:H8", "A10:H10", "A11:H18"}, {2, 7}, 8};

}  // namespace

TEXLTesmoraUnrealiz::TEXLTesmoraUnrealiz(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                         TDataSet* ADataSet)
    : TEXLBaseTesmoraReport(AOwner, ASession, AShema, ADataSet, UnrealizLayout), ospKestramUnrealiz(FWorkQuery) {}
