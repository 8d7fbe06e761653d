#pragma once
// The base data module: made on the console's session and schema, which it
// gives to its own Oracle components before any of its code runs, with a
// component registry over them.
//
//   auto* Module = Construct<TMyDM>(Owner, Session, Schema);   // ... Free(Module);
//
// Construction: the stored components of every class, OnCreate when the old
// creation order is set, SetSession and SetShema (both virtual), the
// registry, InitDM; OnCreate otherwise. Destruction: DoneDM while the
// components still exist.
#include <memory>

#include "oda/OraQuery.h"
#include "oda/OraSession.h"
#include "uScrollComponents.h"
#include "vcl/DataModule.h"

class TBaseDM : public TDataModule {
  RTL_CLASS(TBaseDM, TDataModule)
public:
  TBaseDM(TComponent* AOwner, TOraSession* ASession, const String& ASchema);

  // Keep the value and give it to every component of the module.
  virtual void SetShema(const String& ASchema);
  virtual void SetSession(TOraSession* ASession);
  // Keeps two handlers for descendants; nothing here calls them.
  virtual void SetEventHandlers(TNotifyEvent A, TNotifyEvent B);

  TOraSession* Session() const { return FSession; }
  const String& Shema() const { return FShema; }
  // Made over the module during construction; nil before.
  TScrollComponentList* ScrollList() const { return FScrollList.get(); }
  // A silent module shows no message boxes.
  bool Silent() const { return FSilent; }
  void SetSilent(bool Value) { FSilent = Value; }
  // The common message box (kinds as ShowMessageBox), unless silent.
  void ShowMessageBox(const String& Text, const String& Caption, Byte Kind) const;

  // The stored components: a design-time session that never connects, and
  // a sample query that nothing opens.
  TOraSession* MainSession;
  TOraQuery* OraQuery1;

protected:
  void CreateModule() override;
  void DestroyModule() override;
  // The last step of construction: the session and schema are in place.
  virtual void InitDM() {}
  // The first step of destruction: the components still exist.
  virtual void DoneDM() {}

private:
  TOraSession* FSession = nullptr;
  std::unique_ptr<TScrollComponentList> FScrollList;
  TNotifyEvent FEventA;
  TNotifyEvent FEventB;
  bool FSilent = false;
  String FShema;
  // The constructor's arguments, applied once the stored components exist.
  TOraSession* FCreateSession;
  String FCreateShema;
};
