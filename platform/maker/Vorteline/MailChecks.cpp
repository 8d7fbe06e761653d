#include "MailChecks.h"

#include <cstring>

namespace {

bool IsAsciiLetterOrDigit(unsigned char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool IsIPv6(const String& Host) {
  if (Host.find(':') == String::npos) return false;
  for (unsigned char C : Host)
    if (!std::strchr("0123456789abcdefABCDEF:.", C)) return false;
  return true;
}

String NotOneAddressReason(const String& What) {
  return What + " должен быть одним адресом вида имя@домен, без пробелов, запятых, "
                "точек с запятой и переводов строки";
}

}  // namespace

bool IsOneAddress(const String& Address) {
  if (Address.empty() || Address.size() > 254) return false;
  for (unsigned char C : Address)
    if (C <= ' ' || C == 0x7F || std::strchr(",;<>()[]\\\":", C)) return false;
  const size_t At = Address.find('@');
  if (At == String::npos || At == 0 || Address.find('@', At + 1) != String::npos) return false;
  const String Domain = Address.substr(At + 1);
  return !Domain.empty() && Domain.front() != '.' && Domain.back() != '.' &&
         Domain.find("..") == String::npos;
}

String RecipientRefusal(const String& Address) {
  return IsOneAddress(Address) ? String() : NotOneAddressReason("адрес получателя");
}

void CheckOneLine(const String& Value, const String& Field) {
  if (Value.find_first_of("\r\n") != String::npos)
    throw EMailError("поле «" + Field + "» содержит перевод строки");
}

void CheckAddress(const String& Address, const String& Field, bool Optional) {
  if ((Optional && Address.empty()) || IsOneAddress(Address)) return;
  throw EMailError(NotOneAddressReason("адрес в поле «" + Field + "»"));
}

bool IsHostName(const String& Host) {
  if (Host.size() > 2 && Host.front() == '[' && Host.back() == ']')
    return IsIPv6(Host.substr(1, Host.size() - 2));
  if (Host.empty() || Host.size() > 253) return false;
  if (IsIPv6(Host)) return true;
  for (unsigned char C : Host)
    if (!IsAsciiLetterOrDigit(C) && C < 0x80 && !std::strchr(".-_", C)) return false;
  return Host.front() != '.' && Host.front() != '-';
}
