#pragma once
// A reference-counted text of the shared runtime, one pointer wide. Records
// that cross between the console and the module hold texts this way, so
// their layout stays that of the original (4-byte string references on a
// 32-bit build) and both sides share the same text without copying it.
#include <atomic>

#include "rtl/Types.h"

class AnsiString {
public:
  AnsiString() noexcept = default;
  AnsiString(const String& Text);  // NOLINT: converts like the runtime's strings do
  AnsiString(const char* Text);    // NOLINT
  AnsiString(const AnsiString& Other) noexcept;
  AnsiString(AnsiString&& Other) noexcept;
  AnsiString& operator=(const AnsiString& Other) noexcept;
  AnsiString& operator=(AnsiString&& Other) noexcept;
  ~AnsiString();

  // The empty text is the null reference.
  bool IsEmpty() const noexcept { return FRep == nullptr; }
  String Str() const;
  // NUL-terminated characters, valid while a reference is held; "" when empty.
  const char* c_str() const noexcept;
  // References held on this text; 0 for the empty text.
  int RefCount() const noexcept;

  friend bool operator==(const AnsiString& A, const AnsiString& B) { return A.Str() == B.Str(); }

private:
  struct TRep {
    std::atomic<int> Refs;
    String Text;
  };
  void Release() noexcept;

  TRep* FRep = nullptr;
};

static_assert(sizeof(AnsiString) == sizeof(void*));
