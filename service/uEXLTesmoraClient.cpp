/*
 * Sets up the client-coupons report purely as data: a field table and a layout go to the shared
 * base report class, and the constructor adds only its own name for the base's work query.
 */
#include "uEXLTesmoraClient.h"

// The row count is fixed here and in the header's extern declaration, so both change together. The
// unredeemed-coupons report passes the same table to its base, so an edit here alters that report
// too.
const TCouponField CouponStateFields[14] = {
    {"ID", ftInteger, 0, TCouponSource::ItemId},
    {"WHO", ftInteger, 0, TCouponSource::ItemKey, nullptr, 2},
    {"NAME", ftString, 255, TCouponSource::ItemName},
    {"ID_KW", ftString, 32, TCouponSource::CursorText, "KW_ID"},
    {"ID_GROUP", ftString, 32, TCouponSource::CursorText, "KW_GROUP_ID"},
    {"KW_NUMBER", ftString, 22, TCouponSource::CursorText, "KW_NUMBER_VIEW"},
    {"ID_SERVICE", ftInteger, 0, TCouponSource::CursorInteger, "SERVICE_ID"},
    {"SERVICE", ftString, 40, TCouponSource::CursorText, "NAZVANIE_USLUGI"},
    {"ID_STATE", ftInteger, 0, TCouponSource::CursorInteger, "KW_STATE_ID"},
    {"STATE", ftString, 100, TCouponSource::CursorText, "KW_STATE_DESC"},
    {"DATE_CREATE", ftDateTime, 0, TCouponSource::CursorValue, "DATE_CREATE"},
    {"DATE_EXPIRATION", ftDateTime, 0, TCouponSource::ExpirationDate, "DATE_EXPIRATION"},
    {"CLIENT_GROUP_ID", ftInteger, 0, TCouponSource::ItemKey, nullptr, 4},
    {"CLIENT_GROUP_NAME", ftString, 255, TCouponSource::ItemKey, nullptr, 5},
};

namespace {

const TCouponReportLayout ClientLayout{
    "EXLTesmoraClient", "GET_CLIENT_COUPONS", "ospKestramClient", "KestramClient", "WHO;ID;DATE_CREATE;ID_SERVICE",
    CouponStateFields, {"A1:H5", "A7:H7", "A8:H8", "A10:H10", "A11:H18"}, {2, 7}, 8};

}  // namespace

// The base is constructed before the members, so FWorkQuery already exists when it is copied here.
TEXLTesmoraClient::TEXLTesmoraClient(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                     TDataSet* ADataSet)
    : TEXLBaseTesmoraReport(AOwner, ASession, AShema, ADataSet, ClientLayout), ospKestramClient(FWorkQuery) {}
