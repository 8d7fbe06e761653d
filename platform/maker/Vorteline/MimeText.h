#pragma once
// The texts of a message in its character set, in the forms MIME wants:
// encoded words in headers, RFC 2231 file names, CR LF line breaks.
#include <ctime>

#include "rtl/Types.h"

class TMimeCharset {
public:
  // Name as a message names it ("Windows-1251"); empty is UTF-8. Raises
  // EMailError when the name is not one or the converter does not know it.
  explicit TMimeCharset(const String& Name);

  const String& Name() const { return FName; }
  // The bytes of the UTF-8 Text in this character set; a character the set
  // lacks becomes "?".
  String Convert(const String& Text) const;
  // An unstructured header's value: Text itself when it is printable ASCII,
  // else encoded words of at most 75 characters on folded lines.
  String HeaderText(const String& Text) const;
  // "Name <Address>" with the name quoted or encoded; Address alone
  // without a name.
  String Mailbox(const String& Name, const String& Address) const;
  // The filename parameter of a Content-Disposition: quoted when the name
  // is printable ASCII, else the parameter's encoded form in this set.
  String FileNameParameter(const String& FileName) const;

private:
  String FName;
};

// Text with every line break as CR LF, as the lines of a text part end.
String CanonicalLineBreaks(const String& Text);

// The value of a Date header for the local time Now.
String DateHeaderValue(std::time_t Now);
