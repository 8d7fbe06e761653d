#pragma once
// The running console: the UI host it installs, its main form (which answers
// the handshake and holds the session and the schema text handed to
// modules), the host object given to service forms, and the service module.
// Each has one owner here, and they go in the reverse order of their making:
// the module is unloaded while the main form and its session still exist,
// and the UI host is put back last.
#include <memory>

#include "ConsoleMainForm.h"
#include "ConsoleServiceHost.h"
#include "ServiceModule.h"

class TUIHost;

class TConsole {
public:
  // Installs UIHost for the console's life and makes the main form, from
  // the "Console.ini" of Folder, the application's main form.
  TConsole(const String& Folder, TUIHost& UIHost);
  ~TConsole();
  TConsole(const TConsole&) = delete;
  TConsole& operator=(const TConsole&) = delete;

  const String& Folder() const { return FFolder; }
  TConsoleMainForm& MainForm() { return *FMainForm; }
  TConsoleServiceHost& ServiceHost() { return FServiceHost; }
  // Loads FileName from the console's folder, in place of a module loaded
  // before; raises naming the path when it is missing or cannot be loaded.
  TServiceModule& LoadModule(const String& FileName);

private:
  // Puts the default UI host back when the console goes.
  class TUIHostInstallation {
  public:
    explicit TUIHostInstallation(TUIHost& Host);
    ~TUIHostInstallation();
  };

  String FFolder;
  TUIHostInstallation FUIHost;
  std::unique_ptr<TConsoleMainForm, TComponentFree> FMainForm;
  TConsoleServiceHost FServiceHost;
  std::unique_ptr<TServiceModule> FModule;
};
