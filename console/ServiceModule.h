#pragma once
// A service module loaded from the console's folder, with its describing exports.
#include <iosfwd>

#include "ServiceExports.h"
#include "rtl/Modules.h"
#include "rtl/Types.h"

class TServiceModule {
public:
  // Raises with the full path it looked for when the file is missing or unloadable.
  TServiceModule(const String& ConsoleFolder, const String& FileName);
  ~TServiceModule();
  TServiceModule(const TServiceModule&) = delete;
  TServiceModule& operator=(const TServiceModule&) = delete;

  const String& Path() const { return FPath; }
  std::vector<String> ServiceNames() const;
  // Prints what the exports tell of the service called Name.
  void Describe(const String& Name, std::ostream& Out) const;
  // The service form of Name made for Host, not shown; nil when the module
  // does not know the name. Raises when the module has no such export.
  TCustomForm* InitServiceForm(const String& Name, const String& Rights, TServiceHost* Host) const;

private:
  template <typename T>
  T Export(const char* Name) const;

  String FPath;
  HMODULE FHandle = 0;
};
