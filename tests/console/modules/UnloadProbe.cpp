// A service module that notes, when it is unloaded, whether the console's
// main form (and with it the session and schema text it was handed) still
// exists: in the environment variable UNLOAD_PROBE.
#include <cstdlib>

#include "vcl/Forms.h"

namespace {
struct TProbe {
  ~TProbe() {
    setenv("UNLOAD_PROBE", Application->MainForm() ? "main form alive" : "main form gone", 1);
  }
} Probe;
}  // namespace
