#pragma once
// The exception hierarchy every layer raises. ClassName is the exception's
// own class name (not a parent's), which callers test by text.
#include <exception>

#include "rtl/Types.h"

class Exception : public std::exception {
public:
  explicit Exception(String Message = String());
  ~Exception() override;

  const String& Message() const { return FMessage; }
  void SetMessage(String Message) { FMessage = std::move(Message); }
  const char* what() const noexcept override { return FMessage.c_str(); }
  virtual String ClassName() const { return "Exception"; }

private:
  String FMessage;
};

#define RTL_DECLARE_EXCEPTION(Name, Parent)                         \
  class Name : public Parent {                                      \
  public:                                                           \
    using Parent::Parent;                                           \
    String ClassName() const override { return #Name; }             \
  }

RTL_DECLARE_EXCEPTION(EAbort, Exception);
RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EVariantError, Exception);
RTL_DECLARE_EXCEPTION(EVariantIndexError, EVariantError);
RTL_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RTL_DECLARE_EXCEPTION(EResNotFound, Exception);
RTL_DECLARE_EXCEPTION(EInOutError, Exception);

// An operating-system error with its code and system text.
class EOSError : public Exception {
public:
  EOSError(String Message, int ErrorCode);
  String ClassName() const override { return "EOSError"; }
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};

// A failed assertion; the message carries the text, the source file and line.
class EAssertionFailed : public Exception {
public:
  EAssertionFailed(const String& Text, const char* File, int Line);
  String ClassName() const override { return "EAssertionFailed"; }
  const String& Text() const { return FText; }
  const String& File() const { return FFile; }
  int Line() const { return FLine; }

private:
  String FText;
  String FFile;
  int FLine;
};

// Raises the silent exception (EAbort, "Operation aborted").
[[noreturn]] void Abort();
[[noreturn]] void AssertFailed(const String& Text, const char* File, int Line);
// Raises EOSError for the last error of the C library (errno).
[[noreturn]] void RaiseLastOSError();
// Raises EOSError "<Name>: <system text>" for errno: the file or folder
// that failed and why.
[[noreturn]] void RaiseLastOSError(const String& Name);

#define Assert(Condition, Text) \
  ((Condition) ? static_cast<void>(0) : ::AssertFailed((Text), __FILE__, __LINE__))
