/*
 * Holds the tables that describe the module's one service and its three reports, and finds a
 * service by name for callers that may pass null.
 */
#include "uServiceTables.h"

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "vcl/Windows.h"

namespace {
// Must equal the number of names in ServiceNames before its closing null, because FindService
// counts by it.
constexpr int ServiceCount = 1;
const char ServiceCaption[] = "Отчеты по электронным талонам";
const char RealizationCaption[] = "Реализация талонов по дате погашения";
}  // namespace

const char* const ServiceNames[] = {"A65BE366-01C4-4882-87AF-A68BB7F89F77", nullptr};
const char* const ServiceCaptions[] = {ServiceCaption};
const char* const ServiceHints[] = {ServiceCaption};
const char* const ServiceIcons[] = {"ICON1"};

// The position is the report number: 0 client coupons, 1 realisation, 2 unredeemed. The record of
// nulls ends the list.
const TReportInfo ReportList[] = {
    {"2164AC79-8D78-4980-BC3C-FA083016D02B", "Талоны клиентов", "Талоны клиентов по дате создания "},
    {"6321E554-FF98-4F86-9A25-A9506725C88A", RealizationCaption, RealizationCaption},
    {"F93AA823-54B4-4F2E-BCDD-EABE9158E2EB", "Неотоваренные талоны",
     "Неотоваренные талоны по дате создания"},
    {nullptr, nullptr, nullptr},
};

// The service declares no access functions: only the end record.
const TAccessInfo AccessList[] = {{-1, 0, 0}};

namespace {
// A null Name matches nothing, so callers need no check of their own.
bool SameServiceName(const char* Name, const char* Service) {
  return Name && AnsiSameText(Name, Service);
}
}  // namespace

// The loop doesn't stop at a match, so the last of several equal names wins.
int FindService(const char* Name) {
  int Found = -1;
  for (int I = 0; I < ServiceCount; ++I)
    if (SameServiceName(Name, ServiceNames[I])) Found = I;
  return Found;
}

bool IsFirstService(const char* Name) { return SameServiceName(Name, ServiceNames[0]); }

void ShowServiceNotFound(const char* Name) {
  String Text = Format(TranslateAplText(rstr_fmtmsg_ServiceIsNotFound), {String(Name ? Name : "")});
  MessageBox(0, Text, "", MB_ICONERROR | MB_OK);
}
