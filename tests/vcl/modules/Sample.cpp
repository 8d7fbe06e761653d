// A library with resources, loaded by the tests as the console loads modules.
#include "rtl/Modules.h"

extern "C" {
int SampleAnswer() { return 42; }
HMODULE SampleInstance() { return HInstance(); }
bool SampleIsLibrary() { return IsLibrary(); }
}
