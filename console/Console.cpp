#include "Console.h"

#include "vcl/UIHost.h"

TConsole::TUIHostInstallation::TUIHostInstallation(TUIHost& Host) { SetUIHost(&Host); }

TConsole::TUIHostInstallation::~TUIHostInstallation() { SetUIHost(nullptr); }

TConsole::TConsole(const String& Folder, TUIHost& UIHost)
    : FFolder(Folder),
      FUIHost(UIHost),
      FMainForm(Construct<TConsoleMainForm>(TConsoleSettings::Read(Folder))) {
  Application->SetMainForm(FMainForm.get());
}

// The members go in reverse order; the module first.
TConsole::~TConsole() = default;

TServiceModule& TConsole::LoadModule(const String& FileName) {
  FModule.reset();
  FModule = std::make_unique<TServiceModule>(FFolder, FileName);
  return *FModule;
}
