#pragma once
// What may go into a message: one recipient per address, header texts on
// one line, a server name that is only a name. A value that fails is
// refused with the reason, never sent.
#include "rtl/Exceptions.h"
#include "rtl/Types.h"

// The reason a message, or every message of a send, cannot go out.
class EMailError : public Exception {
public:
  using Exception::Exception;
  String ClassName() const override { return "EMailError"; }
};

// One address of the form local@domain: no blanks or control characters,
// no list separators ("," or ";"), no brackets, quotes or parentheses.
bool IsOneAddress(const String& Address);

// Why Address cannot be a recipient; empty when it is one address.
String RecipientRefusal(const String& Address);

// Raises EMailError naming the field when Value holds CR or LF.
void CheckOneLine(const String& Value, const String& Field);

// Raises EMailError unless Address is empty (when Optional) or one address.
void CheckAddress(const String& Address, const String& Field, bool Optional);

// A host name or an IP address, IPv6 ones with or without brackets: letters,
// digits and ".-_" (":" inside an IPv6 address), characters beyond ASCII
// for international names; nothing that could change what a URL names.
bool IsHostName(const String& Host);
