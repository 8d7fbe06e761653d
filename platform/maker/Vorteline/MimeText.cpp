#include "MimeText.h"

#include <glib.h>

#include <cstring>
#include <memory>

#include "MailChecks.h"
#include "rtl/Format.h"

namespace {

bool IsPrintableAscii(const String& Text) {
  for (unsigned char C : Text)
    if (C < ' ' || C > '~') return false;
  return true;
}

String Base64(const String& Bytes) {
  gchar* Encoded = g_base64_encode(reinterpret_cast<const guchar*>(Bytes.data()), Bytes.size());
  String Result(Encoded);
  g_free(Encoded);
  return Result;
}

size_t Base64Length(size_t Bytes) { return (Bytes + 2) / 3 * 4; }

}  // namespace

TMimeCharset::TMimeCharset(const String& Name) : FName(Name.empty() ? String("UTF-8") : Name) {
  // An encoded word must leave room for text after the set's name.
  if (FName.size() > 40) throw EMailError("недопустимое имя кодировки");
  for (unsigned char C : FName)
    if (!g_ascii_isalnum(C) && !std::strchr("-_.:+", C))
      throw EMailError("недопустимое имя кодировки");
  GIConv Converter = g_iconv_open(FName.c_str(), "UTF-8");
  if (Converter == reinterpret_cast<GIConv>(-1))
    throw EMailError("кодировка «" + FName + "» не поддерживается");
  g_iconv_close(Converter);
}

String TMimeCharset::Convert(const String& Text) const {
  gchar* Valid = g_utf8_make_valid(Text.data(), static_cast<gssize>(Text.size()));
  gsize Written = 0;
  gchar* Converted = g_convert_with_fallback(Valid, -1, FName.c_str(), "UTF-8", "?", nullptr,
                                             &Written, nullptr);
  g_free(Valid);
  if (!Converted) throw EMailError("текст не переводится в кодировку «" + FName + "»");
  String Result(Converted, Written);
  g_free(Converted);
  return Result;
}

String TMimeCharset::HeaderText(const String& Text) const {
  if (IsPrintableAscii(Text) && Text.find("=?") == String::npos) return Text;
  // Each word holds whole characters, so every word decodes on its own.
  const String Prefix = "=?" + FName + "?B?";
  const size_t Room = 75 - Prefix.size() - 2;
  String Result, Word;
  auto Flush = [&] {
    if (Word.empty()) return;
    Result += (Result.empty() ? "" : "\r\n ") + Prefix + Base64(Word) + "?=";
    Word.clear();
  };
  const std::unique_ptr<gchar, decltype(&g_free)> Valid(
      g_utf8_make_valid(Text.data(), static_cast<gssize>(Text.size())), &g_free);
  for (const gchar* P = Valid.get(); *P; P = g_utf8_next_char(P)) {
    const String Char = Convert(String(P, g_utf8_next_char(P) - P));
    if (Base64Length(Word.size() + Char.size()) > Room) Flush();
    Word += Char;
  }
  Flush();
  return Result;
}

String TMimeCharset::Mailbox(const String& Name, const String& Address) const {
  if (Name.empty()) return Address;
  if (!IsPrintableAscii(Name)) return HeaderText(Name) + " <" + Address + ">";
  String Quoted;
  for (char C : Name) {
    if (C == '"' || C == '\\') Quoted += '\\';
    Quoted += C;
  }
  return "\"" + Quoted + "\" <" + Address + ">";
}

String TMimeCharset::FileNameParameter(const String& FileName) const {
  if (IsPrintableAscii(FileName) && FileName.find_first_of("\"\\") == String::npos)
    return "filename=\"" + FileName + "\"";
  String Result = "filename*=" + FName + "''";
  for (unsigned char C : Convert(FileName)) {
    if (g_ascii_isalnum(C) || std::strchr("!#$&+-.^_`|~", C))
      Result += char(C);
    else
      Result += Format("%%%.2X", {Integer(C)});
  }
  return Result;
}

String CanonicalLineBreaks(const String& Text) {
  String Result;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '\r' || Text[I] == '\n') {
      Result += "\r\n";
      if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    } else {
      Result += Text[I];
    }
  }
  return Result;
}

String DateHeaderValue(std::time_t Now) {
  static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm Local{};
  localtime_r(&Now, &Local);
  const long Offset = Local.tm_gmtoff / 60;
  const long Minutes = Offset < 0 ? -Offset : Offset;
  return Format("%s, %.2d %s %d %.2d:%.2d:%.2d %s%.2d%.2d",
                {Days[Local.tm_wday], Local.tm_mday, Months[Local.tm_mon], Local.tm_year + 1900,
                 Local.tm_hour, Local.tm_min, Local.tm_sec, Offset < 0 ? "-" : "+",
                 Integer(Minutes / 60), Integer(Minutes % 60)});
}
