// Every test program also runs on its own: without KELVARIN_CONSOLE_DIR,
// which ctest sets, it finds the console's folder of the build it belongs to.
#include <cstdlib>

namespace {

const bool ConsoleDirKnown = ::setenv("KELVARIN_CONSOLE_DIR", KELVARIN_BUILT_CONSOLE_DIR, 0) == 0;

}  // namespace
