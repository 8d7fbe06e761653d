#include "uVortelineInt.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Modules.h"
#include "uINIConfig.h"

namespace {

HMODULE VortelineLib = nullptr;

// The library reads nil as the empty text.
const char* PChar(const String& S) { return S.empty() ? nullptr : S.c_str(); }

// The export of that name, looked up afresh: the library may be replaced
// while the module runs.
template <typename TProc>
TProc FindProc(const char* Name) {
  LoadLib();
  void* Address = GetProcAddress(VortelineLib, Name);
  Assert(Address != nullptr,
         Format("uVortelineInt: \"%s\" procedure not found in Vorteline.dll", {Name}));
  // The cast is unchecked, so TProc must match the export's parameters and calling convention
  // exactly.
  return reinterpret_cast<TProc>(Address);
}

}  // namespace

Word EncodeFieldRights(Byte Rights) {
  // Bits above right 3 are masked off, so 0x10 counts as empty and gives 0, as does 0x03, which
  // holds right 0.
  if ((Rights & 0x0F) == 0 || (Rights & 0x01) != 0) return 0;
  Word Code = 0;
  // The three codes share their high bits and differ in the low three: rights 1 and 2 (0x06) give
  // 0xF9 | 0xFA = 0xFB, and all three (0x0E) give 0xFF.
  if (Rights & 0x02) Code |= 0xF9;
  if (Rights & 0x04) Code |= 0xFA;
  if (Rights & 0x08) Code |= 0xFC;
  return Code;
}

void LoadLib() {
  if (VortelineLib) return;
  const String Path = ConsoleFolder() + PathDelim + "Vorteline.dll";
  if (!FileExists(Path))
    throw Exception(Format("uVortelineInt.LoadLib: \"%s\" library is not found", {Path}));
  HMODULE Module = LoadLibrary(Path);
  if (!Module) throw EOSError(LastLibraryError(), 0);
  // Stored after the load has succeeded, so a failure leaves the handle nil.
  VortelineLib = Module;
}

void _SortDBGridB(TDataSet* DataSet, const String& Caption) {
  FindProc<Vorteline::T_SortDBGridB>("_SortDBGridB")(DataSet, PChar(Caption));
}

void _FindByDBGridExB(TDataSet* DataSet, const String& Caption, Integer& FieldIndex) {
  // The library gets the address of the caller's variable and can write its result there.
  FindProc<Vorteline::T_FindByDBGridExB>("_FindByDBGridExB")(DataSet, PChar(Caption), &FieldIndex);
}

void _FilterByDBGridD(Integer& State, IDBGrid* Grid, const String& Caption) {
  FindProc<Vorteline::T_FilterByDBGridD>("_FilterByDBGridD")(&State, Grid, PChar(Caption));
}

void GridReport(TDataSet* DataSet, TDataSet* DetailDataSet, const String& MasterCaption,
                const String& DetailCaption, const String& Title) {
  FindProc<Vorteline::TGridReport>("GridReport")(DataSet, DetailDataSet, PChar(MasterCaption),
                                                 PChar(DetailCaption), PChar(Title));
}

void RunSelectGrid(IDBGrid* Grid, Byte Mode, const String& CheckField, bool Flag) {
  FindProc<Vorteline::TRunSelectGrid>("RunSelectGrid")(Grid, Mode, PChar(CheckField), Flag);
}

void RunMySelect(TDataSet* DataSet, Byte Mode, TRCheckEvent OnRun, TRCheckEvent OnBefore,
                 const String& CheckField, bool Flag) {
  FindProc<Vorteline::TRunMySelect>("RunMySelect")(DataSet, Mode, OnRun, OnBefore, PChar(CheckField),
                                                   Flag);
}

void _DlgSendingFilesByEMail_A(const String& Folder, Byte Mode, TSMTPConnectInfo* SMTP,
                               TEMailMessageComInfo* Common, TEMailMessageToInfo* Recipient,
                               bool ToPack, bool RecyClear) {
  // The library takes the folder as plain characters, never nil.
  FindProc<Vorteline::T_DlgSendingFilesByEMail_A>("_DlgSendingFilesByEMail_A")(
      Folder.c_str(), Mode, SMTP, Common, Recipient, ToPack, RecyClear);
}

void _RunMailSenderEx(TStrings* Jobs, TSMTPConnectInfo* SMTP, TEMailMessageComInfo* Common,
                      TEMailMessageToInfo* Recipient, const String& ZipName, TStrings* Copies) {
  FindProc<Vorteline::T_RunMailSenderEx>("_RunMailSenderEx")(Jobs, SMTP, Common, Recipient,
                                                             PChar(ZipName), Copies);
}

void ShowFileList1(TStrings* List, const String& Caption) {
  FindProc<Vorteline::TShowFileList1>("ShowFileList1")(List, PChar(Caption));
}

void GetIProgressEx(IPtr<IProgress_001>& Progress, const String& Caption, const String& Text,
                    Integer Max, Integer Kind) {
  FindProc<Vorteline::TGetIProgressEx>("GetIProgressEx")(&Progress, PChar(Caption), PChar(Text),
                                                          Max, Kind);
}

void FinalizeVortelineInt() {
  if (!VortelineLib) return;
  FreeLibrary(VortelineLib);
  // Cleared so that a later call loads the library again. No procedure address is kept between
  // calls, so none is left pointing into the freed module.
  VortelineLib = nullptr;
}
