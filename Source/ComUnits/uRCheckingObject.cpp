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

// Sql rewritten piece by piece outside literals, quoted names and comments,
// which are copied as they stand. Step(I, Result) takes the text from I,
// appends what it makes of it to Result and answers where it stopped.
template <class TStep>
String RewriteOutsideQuotes(const String& Sql, TStep Step) {
  String Result;
  size_t I = 0;
  while (I < Sql.size()) {
    size_t Skipped = SkipQuoted(Sql, I);
    if (Skipped != I) {
      Result.append(Sql, I, Skipped - I);
      I = Skipped;
    } else {
      I = Step(I, Result);
    }
  }
  return Result;
}

// Sql with every reference :NAME to a name in Literals (upper case keys)
// replaced by its literal, in one pass, so a literal is never read again.
String ReplaceBinds(const String& Sql, const std::map<String, String>& Literals) {
  return RewriteOutsideQuotes(Sql, [&](size_t I, String& Result) {
    if (Sql[I] != ':' || I + 1 >= Sql.size() || !IsNameStart(Sql[I + 1])) {
      Result += Sql[I];
      return I + 1;
    }
    size_t End = I + 1;
    while (End < Sql.size() && IsNameChar(Sql[End])) ++End;
    auto Found = Literals.find(SqlUpperName(std::string_view(Sql).substr(I + 1, End - I - 1)));
    Result += Found != Literals.end() ? Found->second : Sql.substr(I, End - I);
    return End;
  });
}

// Tabs become blanks and a run of blanks one, but only outside literals: a
// blank inside one is part of the value the server compares.
String CompactBlanks(const String& Sql) {
  const String Trimmed = Trim(Sql);
  return RewriteOutsideQuotes(Trimmed, [&](size_t I, String& Result) {
    char C = Trimmed[I] == '\t' ? ' ' : Trimmed[I];
    if (C != ' ' || Result.empty() || Result.back() != ' ') Result += C;
    return I + 1;
  });
}

// The handlers put on one event of components someone else owns, each with
// the handler it replaced, so that the previous one is called on and given
// back at the end.
template <class TTarget, class TEventType, TEventType TTarget::*Event>
class THooks {
public:
  void Hook(TTarget* Target, TEventType Own, TComponent* Watcher) {
    if (Target->*Event == Own) return;
    FHooks[Target] = {Target, Target->*Event, Own};
    Target->FreeNotification(Watcher);
    Target->*Event = Own;
  }
  TEventType Previous(const TComponent* Target) const {
    auto Found = FHooks.find(Target);
    return Found == FHooks.end() ? TEventType() : Found->second.Previous;
  }
  void Forget(const TComponent* Target) { FHooks.erase(Target); }
  // Gives every target still hooked its own handler back.
  void Release(TComponent* Watcher) {
    for (auto& [Key, Hook] : FHooks) {
      if (Hook.Target->*Event == Hook.Own) Hook.Target->*Event = Hook.Previous;
      Hook.Target->RemoveFreeNotification(Watcher);
    }
    FHooks.clear();
  }

private:
  struct THook {
    TTarget* Target;
    TEventType Previous;
    TEventType Own;
  };
  std::map<const TComponent*, THook> FHooks;
};

}  // namespace

// The hooks on the check fields and on the opening of their queries; it
// learns of fields and queries that go away, so nothing is put back on a
// dead one.
class TRCheckingObject::THookedEvents : public TComponent {
public:
  THookedEvents() : TComponent(nullptr) {}
  ~THookedEvents() override {
    Fields.Release(this);
    Opens.Release(this);
  }

  THooks<TField, TFieldNotifyEvent, &TField::OnChange> Fields;
  THooks<TDataSet, TDataSetNotifyEvent, &TDataSet::AfterOpen> Opens;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    Fields.Forget(AComponent);
    Opens.Forget(AComponent);
  }
};

TRCheckingObject::TRCheckingObject(TOraSession* ASession, const String& ASchema,
                                   TScrollComponentList* AScrollList)
    : FScrollList(AScrollList) {
  Assert(AScrollList != nullptr,
         "constructor TRCheckingObject.Create: AScrollList: TScrollComponentList = nil");
  FModule = Construct<TRcheckObjectsDM>(nullptr, ASession, ASchema);
  FServiceGUID = GetOwnServiceGUID();
  FCache = std::make_unique<TStringList>();
  FHooks = std::make_unique<THookedEvents>();
  Integer Entry = FScrollList->IndexOfClass(TOraQuery::StaticClass());
  FQueries = Entry >= 0 ? FScrollList->Items(Entry)
                        : new TScrollComponent(FScrollList, TOraQuery::StaticClass());
}

TRCheckingObject::~TRCheckingObject() {
  FHooks.reset();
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
  // Setting the macros may have closed the query and taken its own fields,
  // and every opening makes them anew: each one gets the hook.
  FHooks->Opens.Hook(Query, MakeEvent<&TRCheckingObject::QueryAfterOpen>(this), FHooks.get());
  HookCheckField(Query);
}

void TRCheckingObject::HookCheckField(TDataSet* Query) {
  if (TField* Field = Query->FindField(FCheckFieldName))
    FHooks->Fields.Hook(Field, MakeEvent<&TRCheckingObject::RCheckFieldChange>(this), FHooks.get());
}

void TRCheckingObject::QueryAfterOpen(TDataSet* DataSet) {
  HookCheckField(DataSet);
  if (TDataSetNotifyEvent Previous = FHooks->Opens.Previous(DataSet)) Previous(DataSet);
}

void TRCheckingObject::RCheckFieldChange(TField* Sender) {
  if (TFieldNotifyEvent Previous = FHooks->Fields.Previous(Sender)) Previous(Sender);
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
