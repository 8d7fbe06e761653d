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

private:
  template <typename T>
  T Export(const char* Name) const;

  String FPath;
  HMODULE FHandle = 0;
};
