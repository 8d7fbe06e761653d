// A library named like one of the console's own, left on LD_LIBRARY_PATH by
// the tests: it says so when the loader takes it.
#include <unistd.h>

namespace {

__attribute__((constructor)) void Announce() {
  static const char Text[] = "planted " PLANTED_NAME " loaded\n";
  (void)!write(STDERR_FILENO, Text, sizeof Text - 1);
}

}  // namespace
