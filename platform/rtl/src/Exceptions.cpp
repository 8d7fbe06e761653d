#include "rtl/Exceptions.h"

#include <cerrno>
#include <cstring>

Exception::Exception(String Message) : FMessage(std::move(Message)) {}
Exception::~Exception() = default;

EOSError::EOSError(String Message, int ErrorCode)
    : Exception(std::move(Message)), FErrorCode(ErrorCode) {}

namespace {
// Keeps what follows the last slash, or the whole text without one, so messages leave out
// directories.
String BaseName(const char* File) {
  const char* Slash = std::strrchr(File, '/');
  return Slash ? Slash + 1 : File;
}
}  // namespace

EAssertionFailed::EAssertionFailed(const String& Text, const char* File, int Line)
    : Exception(Text + " (" + BaseName(File) + ", line " + std::to_string(Line) + ")"),
      FText(Text), FFile(BaseName(File)), FLine(Line) {}

void Abort() { throw EAbort("Operation aborted"); }

void AssertFailed(const String& Text, const char* File, int Line) {
  throw EAssertionFailed(Text, File, Line);
}

void RaiseLastOSError() {
  // Read before anything else, since building the message may change errno.
  int Code = errno;
  throw EOSError("System Error.  Code: " + std::to_string(Code) + ".\n" + std::strerror(Code), Code);
}

void RaiseLastOSError(const String& Name) {
  int Code = errno;
  throw EOSError(Name + ": " + std::strerror(Code), Code);
}
