/*
 * Calls a server package to mark, unmark or invert the rows of a SELECT, and to list which queries
 * hold marks. The constructor wires up the two calls; InitDM reads the operation texts that
 * RCheckAll passes on. RCheckAll sets NeedRefresh, and the next RCheckExists then rereads the list
 * before searching it, so a lookup after an operation sees its result. Both calls are keyed by
 * ServiceGUID, which DataModuleCreate fills in.
 */
#include "uRcheckObjectsDM.h"

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Strings.h"
#include "uComFuncOfServices.h"
#include "uComFunctions.h"

namespace {

// The server procedure takes the text into a buffer of this many characters.
constexpr Integer MaxRCheckSQLLength = 3995;

// Owner frees the procedure along with the module. The block text names the parameters, which
// MakeParam then looks up by name, so this comes first.
TOraStoredProc* MakeProc(TComponent* Owner, TOraSession* Session, const char* Name,
                         const char* ProcName, const String& Block) {
  auto* Proc = new TOraStoredProc(Owner);
  Proc->SetName(Name);
  Proc->SetSession(Session);
  Proc->SetStoredProcName(ProcName);
  Proc->SQL().SetText(Block);
  return Proc;
}

void MakeParam(TOraStoredProc* Proc, const char* Name, TFieldType Type,
               TOraParamDirection Direction) {
  TOraParam* Param = Proc->ParamByName(Name);
  Param->SetDataType(Type);
  Param->SetParamType(Direction);
}

String ErrorText(const char* Method, const std::exception& E) {
  return String("TRcheckObjectsDM.") + Method + ": " + CRLF + Trim(E.what());
}

}  // namespace

TRcheckObjectsDM::TRcheckObjectsDM(TComponent* AOwner, TOraSession* ASession, const String& ASchema)
    : TBaseDM(AOwner, ASession, ASchema) {
  SetOldCreateOrder(true);
  SetOnCreate(MakeEvent<&TRcheckObjectsDM::DataModuleCreate>(this));

  SP_RCHECK_ALL =
      MakeProc(this, MainSession, "SP_RCHECK_ALL", "XXX.TEMP_SELECT_PACK.RCHECK_ALL",
               "begin\r\n  XXX.TEMP_SELECT_PACK.RCHECK_ALL(:PGUID_SERVICE, :PNAME_QUERY, "
               ":PSQL, :PTYPERCHECK);\r\nend;");
  for (const char* Name : {"PGUID_SERVICE", "PNAME_QUERY", "PSQL", "PTYPERCHECK"})
    MakeParam(SP_RCHECK_ALL, Name, ftString, TOraParamDirection::Input);

  SP_GetRCheckingQueryList = MakeProc(
      this, MainSession, "SP_GetRCheckingQueryList", "XXX.TEMP_SELECT_PACK.GET_RCHECK_QUERYLIST",
      "begin\r\n  :RESULT := XXX.TEMP_SELECT_PACK.GET_RCHECK_QUERYLIST(:PGUID_SERVICE);\r\nend;");
  // The function hands back a cursor; opening the procedure therefore gives a dataset, whose
  // NAME_QUERY column the field below describes.
  MakeParam(SP_GetRCheckingQueryList, "RESULT", ftCursor, TOraParamDirection::Output);
  MakeParam(SP_GetRCheckingQueryList, "PGUID_SERVICE", ftString, TOraParamDirection::Input);
  SP_GetRCheckingQueryListNAME_QUERY = new TStringField(this);
  SP_GetRCheckingQueryListNAME_QUERY->SetName("SP_GetRCheckingQueryListNAME_QUERY");
  SP_GetRCheckingQueryListNAME_QUERY->SetFieldName("NAME_QUERY");
  SP_GetRCheckingQueryListNAME_QUERY->SetSize(50);
  SP_GetRCheckingQueryListNAME_QUERY->SetRequired(true);
  SP_GetRCheckingQueryListNAME_QUERY->SetDataSet(SP_GetRCheckingQueryList);

  TEMP_SELECT_PACK = new TOraPackage(this);
  TEMP_SELECT_PACK->SetName("TEMP_SELECT_PACK");
  TEMP_SELECT_PACK->SetSession(MainSession);
  TEMP_SELECT_PACK->SetPackageName("XXX.TEMP_SELECT_PACK");
}

void TRcheckObjectsDM::DataModuleCreate(TObject*) {
  NeedRefresh = true;
  ServiceGUID = GetOwnServiceGUID();
}

void TRcheckObjectsDM::InitDM() {
  TBaseDM::InitDM();
  // Read once here, so that GetTypeCheckText needs no trip to the server; until then the three
  // texts are empty.
  cnstALL = VarToStr(TEMP_SELECT_PACK->GetVariable("cnstALL"));
  cnstNOT = VarToStr(TEMP_SELECT_PACK->GetVariable("cnstNOT"));
  cnstINVERT = VarToStr(TEMP_SELECT_PACK->GetVariable("cnstINVERT"));
}

String TRcheckObjectsDM::GetTypeCheckText(TRCheckType Code) const {
  switch (Code) {
    case 0:
      return cnstALL;
    case 1:
      return cnstNOT;
    case 3:
      return cnstINVERT;
    default:
      return "?????";
  }
}

bool TRcheckObjectsDM::RCheckAll(const String& QueryName, const String& SQL, TRCheckType Code) {
  // Set before anything can fail, so an operation that raises halfway still makes the next lookup
  // reread the list.
  NeedRefresh = true;
  // The limit itself is refused: a text of 3994 characters is sent, one of 3995 is not.
  if (Length(SQL) >= MaxRCheckSQLLength) {
    ShowMessageBox(TranslateAplText(rstrOverBufferFilter), TranslateAplText(rstrCouldNotSelectAll),
                   2);
    return false;
  }
  SP_RCHECK_ALL->UnPrepare();
  SP_RCHECK_ALL->ParamByName("PGUID_SERVICE")->SetAsString(ServiceGUID);
  SP_RCHECK_ALL->ParamByName("PNAME_QUERY")->SetAsString(Trim(QueryName));
  SP_RCHECK_ALL->ParamByName("PSQL")->SetAsString(SQL);
  SP_RCHECK_ALL->ParamByName("PTYPERCHECK")->SetAsString(GetTypeCheckText(Code));
  SP_RCHECK_ALL->Prepare();
  SP_RCHECK_ALL->ExecProc();
  return true;
}

void TRcheckObjectsDM::PrepareRCheckList() {
  try {
    SP_GetRCheckingQueryList->UnPrepare();
    SP_GetRCheckingQueryList->ParamByName("PGUID_SERVICE")->SetAsString(ServiceGUID);
    SP_GetRCheckingQueryList->Prepare();
    SP_GetRCheckingQueryList->Open();
    // Reached only when the list has opened; after a failure the next RCheckExists tries again.
    NeedRefresh = false;
  } catch (const std::exception& E) {
    ShowMessageKind(ErrorText("PrepareRCheckList", E), 1);
  }
}

bool TRcheckObjectsDM::RCheckExists(const String& QueryName) {
  try {
    // Lookups in a row share one read of the list.
    if (NeedRefresh) PrepareRCheckList();
    // Without a partial-key option the whole name must match, so OraQuery1 does not find
    // OraQuery10.
    return SP_GetRCheckingQueryList->Locate("NAME_QUERY", Variant(QueryName), loCaseInsensitive);
  } catch (const std::exception& E) {
    ShowMessageKind(ErrorText("RCheckExists", E), 1);
    return false;
  }
}
