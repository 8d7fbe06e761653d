/*
 * Sets up the coupon-realisation report: its own field table and layout go to the shared base
 * report class, and the only behaviour added is one more caption group. The redemption date has a
 * field here, while the state and expiration fields of the client-coupons table are absent.
 */
#include "uEXLTesmoraRealiz.h"

namespace {

// The field keeps its historical spelling ID_SREVICE: the template names it.
const TCouponField RealizFields[12] = {
    {"ID", ftInteger, 0, TCouponSource::ItemId},
    {"WHO", ftInteger, 0, TCouponSource::ItemKey, nullptr, 2},
    {"NAME", ftString, 255, TCouponSource::ItemName},
    {"ID_KW", ftString, 32, TCouponSource::CursorText, "KW_ID"},
    {"ID_GROUP", ftString, 32, TCouponSource::CursorText, "KW_GROUP_ID"},
    {"KW_NUMBER", ftString, 22, TCouponSource::CursorText, "KW_NUMBER_VIEW"},
    {"ID_SREVICE", ftInteger, 0, TCouponSource::CursorInteger, "SERVICE_ID"},
    {"SERVICE", ftString, 40, TCouponSource::CursorText, "NAZVANIE_USLUGI"},
    {"DATE_CREATE", ftDateTime, 0, TCouponSource::CursorValue, "DATE_CREATE"},
    {"DATE_SERVICE", ftDateTime, 0, TCouponSource::CursorValue, "DATE_SERVICE"},
    {"CLIENT_GROUP_ID", ftInteger, 0, TCouponSource::ItemKey, nullptr, 4},
    {"CLIENT_GROUP_NAME", ftString, 255, TCouponSource::ItemKey, nullptr, 5},
};

// The semicolon list names fields of RealizFields, so a field renamed there must be renamed here
// as well.
const TCouponReportLayout RealizLayout{
    "EXLTesmoraRealiz", "GET_REALIZ_COUPONS", "ospKestramRealiz", "KestramRealiz", "WHO;ID;DATE_SERVICE",
    RealizFields, {"A1:G6", "A8:G8", "A9:G9", "A11:G11", "A12:G20"}, {2, 8}, 9};

}  // namespace

TEXLTesmoraRealiz::TEXLTesmoraRealiz(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                     TDataSet* ADataSet)
    : TEXLBaseTesmoraReport(AOwner, ASession, AShema, ADataSet, RealizLayout), ospKestramRealiz(FWorkQuery) {}

void TEXLTesmoraRealiz::FillCaptions() {
  TEXLBaseTesmoraReport::FillCaptions();
  // The union keeps the groups already in CaptionGroups; passing {20} alone would drop them.
  SetCaptionGroups(CaptionGroups | CaptionGroupSet({20}));
}
