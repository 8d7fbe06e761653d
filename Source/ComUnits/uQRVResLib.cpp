/*
 * Loads one DLL from the console's folder; a failed load leaves the handle at 0, which the release
 * step skips.
 */
#include "uQRVResLib.h"

#include "rtl/Files.h"
#include "uINIConfig.h"

HMODULE ResLibHandle = 0;

void InitializeQRVResLib() {
  ResLibHandle = 0;
  try {
    ResLibHandle = LoadLibrary(ConsoleFolder() + PathDelim + "Parvidle.dll");
  } catch (...) {
    ResLibHandle = 0;
  }
}

void FinalizeQRVResLib() {
  if (ResLibHandle == 0) return;
  try {
    FreeLibrary(ResLibHandle);
  } catch (...) {
  }
  ResLibHandle = 0;
}
