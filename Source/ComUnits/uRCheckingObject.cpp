/*
 * Turns a form's fast-selection query into one self-contained SELECT and hands it to the server to
 * mark, unmark or invert its rows. SetupQueries fills the macros, caches whether each query holds
 * marks and hooks its check field. A change of that field sets NeedRefresh in the module, and the
 * next HasRChecks then rebuilds the cache. CanRChecking must accept a query before RunRCHECK will
 * send it. Parameter values are written as literals, because the query travels as plain text
 * without bound values.
 */
#include "uRCheckingObject.h"

#include <cctype>
#include <charconv>

#include "Tarnwell/Translate.h"
#include "oda/OraSqlText.h"
#include "oda/OraTokenizer.h"
#include "oda/OraTypes.h"
#include "rtl/Strings.h"
#include "uComFuncOfServices.h"
#include "uComFunctions.h"

namespace {

enum class TLiteralKind { Text, Integer, Float, Boolean, DateTime };

TLiteralKind KindOfVariant(const Variant& Value) {
  switch (Value.Type() & varTypeMask) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
      return TLiteralKind::Integer;
    case varSingle: case varDouble: case varCurrency:
      return TLiteralKind::Float;
    case varBoolean:
      return TLiteralKind::Boolean;
    case varDate:
      return TLiteralKind::DateTime;
    default:
      return TLiteralKind::Text;
  }
}

TLiteralKind KindOfParam(const TOraParam& Param) {
  switch (Param.DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
      return TLiteralKind::Integer;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
      return TLiteralKind::Float;
    case ftBoolean:
      return TLiteralKind::Boolean;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
      return TLiteralKind::DateTime;
    // An undeclared type says nothing about the literal, so the value itself decides: a variant
    // holding a Double becomes Float.
    case ftUnknown: case ftVariant:
      return KindOfVariant(Param.Value());
    default:
      return TLiteralKind::Text;
  }
}

// Plain decimal notation with a point, as short as it reads back exactly.
String FloatLiteral(double Value) {
  // Fixed notation of a double can run past 300 characters: 1e300 takes 301 digits, and the
  // smallest values need more than 320 decimals.
  char Buffer[400];
  auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed);
  return String(Buffer, Result.ptr);
}

// The parameter's value as the server reads it inside the SQL text.
String SqlLiteral(const TOraParam& Param) {
  if (Param.IsNull()) return "NULL";
  switch (KindOfParam(Param)) {
    case TLiteralKind::Integer:
      return IntToStr(Param.Value().AsInt64());
    case TLiteralKind::Float:
      return FloatLiteral(Param.AsFloat());
    case TLiteralKind::Boolean:
      return Param.AsBoolean() ? "1" : "0";
    case TLiteralKind::DateTime:
      // The mask is spelled out so that the result does not hang on the session's date format;
      // OraDateTimeText must produce text in exactly this layout.
      return "TO_DATE('" + OraDateTimeText(Param.AsDateTime()) + "', 'YYYY-MM-DD HH24:MI:SS')";
    case TLiteralKind::Text:
      break;
  }
  return SqlStringLiteral(Param.AsString());
}

// The cast matters: isalpha is undefined for a negative char, which a non-ASCII byte can be. A
// digit cannot start a name, so :1 is no reference, and neither is the := of an assignment.
bool IsNameStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsNameChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '$' || C == '#';
}

// The end of the literal, quoted name or comment that starts at I, or I
// when none starts there.
size_t SkipQuoted(const String& Sql, size_t I) {
  auto After = [&](const char* Closer, size_t From) {
    size_t End = Sql.find(Closer, From);
    return End == String::npos ? Sql.size() : End + std::char_traits<char>::length(Closer);
  };
  if (Sql.compare(I, 2, "--") == 0) return After("\n", I + 2);
  if (Sql.compare(I, 2, "/*") == 0) return After("*/", I + 2);
  if (Sql[I] == '"') return After("\"", I + 1);
  if (Sql[I] != '\'') return I;
  // For 'it''s' starting at 0, the first quote found is at 3, so End becomes 4; another quote
  // stands there, so the search resumes at 5, finds the one at 6 and returns 7.
  size_t End = I + 1;
  while (true) {  // '' inside a literal is a quote of its own
    End = After("'", End);
    if (End >= Sql.size() || Sql[End] != '\'') return End;
    ++End;
  }
}

// Sql with every reference :NAME to a name in Literals (upper case keys)
// replaced by its literal, in one pass, so a literal is never read again.
String ReplaceBinds(const String& Sql, const std::map<String, String>& Literals) {
  String Result;
  size_t I = 0;
  while (I < Sql.size()) {
    // Text inside quotes and comments is copied untouched, so a colon there, as in 'HH24:MI',
    // starts no reference.
    size_t Skipped = SkipQuoted(Sql, I);
    if (Skipped != I) {
      Result.append(Sql, I, Skipped - I);
      I = Skipped;
      continue;
    }
    if (Sql[I] == ':' && I + 1 < Sql.size() && IsNameStart(Sql[I + 1])) {
      // The whole name is taken before the lookup, so :DAY1 is never mistaken for :DAY followed by
      // a 1.
      size_t End = I + 1;
      while (End < Sql.size() && IsNameChar(Sql[End])) ++End;
      auto Found = Literals.find(SqlUpperName(std::string_view(Sql).substr(I + 1, End - I - 1)));
      Result += Found != Literals.end() ? Found->second : Sql.substr(I, End - I);
      I = End;
      continue;
    }
    Result += Sql[I++];
  }
  return Result;
}

String CompactBlanks(const String& Sql) {
  String Result = StringReplace(Trim(Sql), "\t", " ", rfReplaceAll);
  while (Result.find("  ") != String::npos) Result = StringReplace(Result, "  ", " ", rfReplaceAll);
  return Result;
}

}  // namespace

// Remembers the change handler each hooked check field had, and learns of
// fields that go away, so no handler is put back on a dead field.
class TRCheckingObject::THookedFields : public TComponent {
public:
  THookedFields() : TComponent(nullptr) {}
  ~THookedFields() override {
    for (auto& [Key, Hook] : FHooks) {
      // A handler that someone assigned over ours is left alone; only our own is swapped back.
      if (Hook.Field->OnChange == Hook.Own) Hook.Field->OnChange = Hook.Previous;
      Hook.Field->RemoveFreeNotification(this);
    }
  }

  void Hook(TField* Field, TFieldNotifyEvent Own) {
    // Hooking twice would record our own handler as the previous one, and RCheckFieldChange would
    // then call itself without end.
    if (Field->OnChange == Own) return;
    FHooks[Field] = {Field, Field->OnChange, Own};
    Field->FreeNotification(this);
    Field->OnChange = Own;
  }
  TFieldNotifyEvent Previous(TField* Field) const {
    auto Found = FHooks.find(Field);
    return Found == FHooks.end() ? TFieldNotifyEvent() : Found->second.Previous;
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Runs while the field is being destroyed, so only its address is used; erasing an absent key
    // does nothing.
    if (Operation == opRemove) FHooks.erase(AComponent);
  }

private:
  struct THook {
    TField* Field;
    TFieldNotifyEvent Previous;
    TFieldNotifyEvent Own;
  };
  std::map<const TComponent*, THook> FHooks;
};

TRCheckingObject::TRCheckingObject(TOraSession* ASession, const String& ASchema,
                                   TScrollComponentList* AScrollList)
    : FScrollList(AScrollList) {
  Assert(AScrollList != nullptr,
         "constructor TRCheckingObject.Create: AScrollList: TScrollComponentList = nil");
  FModule = Construct<TRcheckObjectsDM>(nullptr, ASession, ASchema);
  FServiceGUID = GetOwnServiceGUID();
  FCache = std::make_unique<TStringList>();
  FHookedFields = std::make_unique<THookedFields>();
  // The registry allows one entry per class, so an existing one is reused. A new entry puts itself
  // in the registry, which owns and deletes it.
  Integer Entry = FScrollList->IndexOfClass(TOraQuery::StaticClass());
  FQueries = Entry >= 0 ? FScrollList->Items(Entry)
                        : new TScrollComponent(FScrollList, TOraQuery::StaticClass());
}

TRCheckingObject::~TRCheckingObject() {
  // The hooks go first: a field changing after the module is freed would still reach
  // RCheckFieldChange, which writes to FModule.
  FHookedFields.reset();
  Free(FModule);
}

void TRCheckingObject::SetupQueries() {
  for (Integer I = 0; I < FQueries->Count(); ++I) SetupQuery(FQueries->Components(I));
}

void TRCheckingObject::SetupQuery(TComponent* Component) {
  auto* Query = dynamic_cast<TOraQuery*>(Component);
  if (!IsRCheckable(Query)) return;
  Query->MacroByName("GUID_SERVICE")->SetAsString(FServiceGUID);
  Query->MacroByName("NAME_QUERY")->SetAsString(Query->Name());
  const String Name = Query->MacroByName("NAME_QUERY")->AsString();
  FCache->Add(AnsiUpperCase(Name) + "=" + (FModule->RCheckExists(Name) ? "1" : "0"));
  // Setting the macros may have closed the query and taken its own fields.
  if (TField* Field = Query->FindField(FCheckFieldName)) HookCheckField(Field);
}

void TRCheckingObject::HookCheckField(TField* Field) {
  FHookedFields->Hook(Field, MakeEvent<&TRCheckingObject::RCheckFieldChange>(this));
}

void TRCheckingObject::RCheckFieldChange(TField* Sender) {
  if (TFieldNotifyEvent Previous = FHookedFields->Previous(Sender)) Previous(Sender);
  FModule->NeedRefresh = true;
}

bool TRCheckingObject::HasRChecks(const String& QueryName) {
  // The first RCheckExists rereads the list and clears NeedRefresh, so the other names are
  // answered from that one read; a failed read leaves the flag set for the next name.
  if (FModule->NeedRefresh)
    for (Integer I = 0; I < FCache->Count(); ++I) {
      const String Name = FCache->Names(I);
      FCache->SetStrings(I, Name + "=" + (FModule->RCheckExists(Name) ? "1" : "0"));
    }
  return FCache->Values(AnsiUpperCase(QueryName)) == "1";
}

bool TRCheckingObject::IsRCheckable(const TOraQuery* Query) const {
  return Query && Query->FindMacro("GUID_SERVICE") && Query->FindMacro("NAME_QUERY") &&
         Query->FindField(FCheckFieldName) && Query->FindField("ROWID_QUERY");
}

void TRCheckingObject::GetRCheckSQL(const TOraQuery* Query, String& SQL) const {
  std::map<String, String> Literals;
  for (Integer I = 0; I < Query->Params().Count(); ++I) {
    const TOraParam* Param = Query->Params()[I];
    Literals.emplace(SqlUpperName(Param->Name()), SqlLiteral(*Param));
  }
  // The server filter narrows the rows the query shows, so it narrows the marking too.
  String Final = AddWhereCondition(Query->FinalSQL(), Query->FilterSQL());
  // The filter is joined before this step, so its parameter references are replaced too.
  SQL = CompactBlanks(SetOrderBy(ReplaceBinds(Final, Literals), ""));
}

bool TRCheckingObject::CanRChecking(TOraQuery* Query) {
  // A client-side filter hides rows that the server would still mark. Text in Filter does not
  // matter while Filtered is off, nor does a blank filter that is on.
  bool Can = IsRCheckable(Query) && (!Query->Filtered() || Trim(Query->Filter()).empty());
  // A refusal also cancels an earlier acceptance.
  FCheckedQuery = Can ? Query : nullptr;
  return Can;
}

bool TRCheckingObject::RunRCHECK(TOraQuery* Query, TRCheckType Code) {
  // The null test is needed on its own: before any acceptance FCheckedQuery is null as well and
  // would compare equal.
  if (!Query || Query != FCheckedQuery) {
    ShowMessageKind(
        String("TRCheckingObject.RunRCHECK:  Incorrect usage of \"RunRCHECK\" procedure") + CRLF +
            "Before start \"RunRCHECK\" it is necessary to start \"CanRChecking\"",
        0);
    return false;
  }
  try {
    String SQL;
    GetRCheckSQL(Query, SQL);
    return FModule->RCheckAll(Query->Name(), SQL, Code);
  } catch (const std::exception& E) {
    ShowMessageKind("TRCheckingObject.RunRCHECK: " +
                        CaseMessageTxt("Ошибка при попытке быстрого выделения:",
                                       "Error at attempt of fast selection:") +
                        CRLF + Trim(E.what()),
                    1);
    return false;
  }
}
