/*
 * Starts the container library once and turns its failures into text or EWorkbookError; WriteAll
 * and CloseOutput share Failed, which adds the message kept by the output.
 */
#include "Gsf.h"

#include <mutex>

#include "exl/WorkbookError.h"

void InitGsf() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    gsf_init();
    // Damaged compound files make the library complain on stderr; the
    // reader reports them with its own error.
    auto Quiet = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
    g_log_set_handler("libgsf:msole", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                      Quiet, nullptr);
  });
}

// The message belongs to Error, so it is copied before the free; the caller must not touch Error
// afterwards.
String GsfErrorText(GError* Error) {
  if (!Error) return "unknown error";
  String Text = Error->message ? Error->message : "unknown error";
  g_error_free(Error);
  return Text;
}

namespace {

[[noreturn]] void Failed(GsfOutput* Output, const char* What) {
  // Still owned by Output, so it is not freed here.
  const GError* Error = gsf_output_error(Output);
  throw EWorkbookError(String(What) + ": " + (Error && Error->message ? Error->message : "write error"));
}

}  // namespace

void WriteAll(GsfOutput* Output, std::span<const Byte> Data) {
  if (!Data.empty() && !gsf_output_write(Output, Data.size(), Data.data())) Failed(Output, "cannot write");
}

void CloseOutput(GsfOutput* Output) {
  // An output already closed is left alone.
  if (!gsf_output_is_closed(Output) && !gsf_output_close(Output)) Failed(Output, "cannot finish");
}
