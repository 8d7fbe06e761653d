/*
 * Points the Oracle components of an owner to another session or schema. fSetSession and fSetShema
 * are separate passes over the owner's components. The schema pass hands each one to
 * fSetComponentShema, which picks the way by class: a macro for queries, a rewritten name for
 * packages and stored procedures. Trouble with a macro or with carrying parameters over ends in a
 * message and the pass goes on, while a name without an owner part stops it.
 */
#include "uOraFunctions.h"

#include "oda/OraErrorHandler.h"
#include "oda/OraPackage.h"
#include "oda/OraQuery.h"
#include "oda/OraStoredProc.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"

namespace {

void SetQueryShema(TCustomOraQuery* Query, const String& Schema) {
  try {
    Query->MacroByName("Shema")->SetValue(Schema);
  } catch (const std::exception& E) {
    ShowMessageKind("Component: " + Query->Name() + ":" + CRLF + Trim(E.what()), 1);
  }
}

void SetPackageShema(TOraPackage* Package, const String& Schema) {
  // The change is made on a copy, so a name that raises leaves the package as it was.
  String Name = Package->PackageName();
  fSetShemaName(Name, Schema);
  Package->SetPackageName(Name);
}

// A new name makes the procedure build its call again, which drops its
// parameters, so they are carried over by hand.
void SetStoredProcShema(TOraStoredProc* Proc, const String& Schema) {
  String Name = Proc->StoredProcName();
  fSetShemaName(Name, Schema);
  // With the same name there is nothing to build again, and the parameters stay untouched.
  if (Name == Proc->StoredProcName()) return;
  try {
    TOraParams Saved;
    // The copy must be taken before the new name drops the parameters, and it goes back only after
    // PrepareSQL.
    Saved.Assign(&Proc->Params());
    Proc->SetStoredProcName(Name);
    Proc->PrepareSQL();
    Proc->Params().Assign(&Saved);
    Proc->Params().AssignValues(Saved);
  } catch (const std::exception& E) {
    ShowMessageBox(Proc->Name() + ": " + Trim(E.what()), "Conversion  of parameters", 1);
  }
}

}  // namespace

void fSetShemaName(String& Name, const String& Schema) {
  size_t Dot = Name.find('.');
  if (Dot == String::npos)
    throw Exception("uOraFunctions.fSetShemaName: Symbol \".\" is not found in \"" + Name + "\"");
  // Only the text before the first dot is replaced: OLD.PKG.RUN with the schema NEW becomes
  // NEW.PKG.RUN.
  Name = Schema + Name.substr(Dot);
}

void fSetSession(TComponent* Owner, TOraSession* Session) {
  for (Integer I = 0; I < Owner->ComponentCount(); ++I) {
    TComponent* Component = Owner->Components(I);
    if (auto* DataSet = dynamic_cast<TOraDataSet*>(Component))
      DataSet->SetSession(Session);
    else if (auto* Package = dynamic_cast<TOraPackage*>(Component))
      Package->SetSession(Session);
    else if (auto* Handler = dynamic_cast<TOraErrorHandler*>(Component))
      Handler->SetSession(Session);
  }
}

void fSetComponentShema(TComponent* Component, const String& Schema) {
  if (Component->Tag() != 0) return;
  // Only these two query classes and their descendants get the macro; the cast below relies on
  // both deriving from TCustomOraQuery.
  if (Component->InheritsFrom(TOraQuery::StaticClass()) ||
      Component->InheritsFrom(TSmartQuery::StaticClass()))
    SetQueryShema(static_cast<TCustomOraQuery*>(Component), Schema);
  if (auto* Package = dynamic_cast<TOraPackage*>(Component))
    SetPackageShema(Package, Schema);
  else if (auto* Proc = dynamic_cast<TOraStoredProc*>(Component))
    SetStoredProcShema(Proc, Schema);
}

void fSetShema(TComponent* Owner, const String& Schema) {
  // An empty schema would turn OLD.PKG into .PKG, so the pass ends before any component is
  // touched.
  if (Schema.empty()) {
    ShowMessageKind(String("uOraFunctions.fSetShema: ") + CRLF + "Schema is not define", 1);
    return;
  }
  for (Integer I = 0; I < Owner->ComponentCount(); ++I) {
    TComponent* Component = Owner->Components(I);
    try {
      fSetComponentShema(Component, Schema);
    } catch (Exception& E) {
      // The caught exception itself is changed and raised again, so its class is kept. Components
      // visited earlier keep the new schema.
      E.SetMessage(Component->Name() + ": " + E.Message());
      throw;
    }
  }
}
