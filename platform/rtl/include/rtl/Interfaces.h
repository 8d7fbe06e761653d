#pragma once
// Interfaces with GUIDs and reference counts. An interface is an abstract
// class deriving virtually from IInterface (so that an object implementing
// several interfaces has one IInterface, whose three methods it implements
// once) and naming its GUID in a static IID:
//
//   class IDBGrid : public virtual IInterface {
//   public:
//     static constexpr TGUID IID = TGUID::Parse("{45E61263-A5C6-461C-B10A-6C1CF8961E1E}");
//     virtual ... = 0;
//   };
//   class TDBGridIntObj : public TInterfacedObject, public IDBGrid {
//     bool GetInterface(const TGUID& IntfID, void** Obj) override {
//       return GetInterfaceOf<IDBGrid>(this, IntfID, Obj) ||
//              TInterfacedObject::GetInterface(IntfID, Obj);
//     }
//   };
//
// IPtr<I> plays an interface variable: it holds one reference while it
// holds an object.
#include <compare>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "rtl/Object.h"
#include "rtl/Types.h"

struct TGUID {
  Cardinal D1 = 0;
  Word D2 = 0;
  Word D3 = 0;
  Byte D4[8] = {};

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hexadecimal digits in any case.
  static constexpr bool TryParse(std::string_view Text, TGUID& Result);
  // Raises EConvertError "'<text>' is not a valid GUID value".
  static constexpr TGUID Parse(std::string_view Text);
  // Upper-case digits in the form TryParse reads.
  String ToString() const;

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
  friend constexpr auto operator<=>(const TGUID&, const TGUID&) = default;
};

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

class IInterface {
public:
  static constexpr TGUID IID{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // On S_OK, Obj holds the interface IntfID with a reference added; on
  // E_NOINTERFACE it holds nil. Never raises.
  virtual HRESULT QueryInterface(const TGUID& IntfID, void** Obj) = 0;
  // Answer the new count (or what the implementation counts instead).
  virtual Integer _AddRef() = 0;
  virtual Integer _Release() = 0;

protected:
  // Objects are freed by their own counting, never through an interface.
  ~IInterface() = default;
};
using IUnknown = IInterface;

// Answers whichever of the interfaces I... of Self is IntfID, without adding
// a reference; a building block of QueryInterface implementations.
template <class... I, class T>
bool GetInterfaceOf(T* Self, const TGUID& IntfID, void** Obj) {
  return ((IntfID == I::IID && (*Obj = static_cast<I*>(Self), true)) || ...);
}

// A counted object: made with the count 0, freed when a release brings the
// count back to 0. Do not hand out references from a constructor. Classes
// that implement interfaces override GetInterface; classes that count their
// own way override _AddRef and _Release.
class TInterfacedObject : public TObject, public virtual IInterface {
  RTL_CLASS(TInterfacedObject, TObject)
public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;

  HRESULT QueryInterface(const TGUID& IntfID, void** Obj) override;
  Integer _AddRef() override;
  Integer _Release() override;
  Integer RefCount() const { return FRefCount; }

protected:
  // The interface IntfID of this object into Obj, without adding a
  // reference; the base answers IInterface. An override asks
  // GetInterfaceOf<its interfaces> first, then the inherited one.
  virtual bool GetInterface(const TGUID& IntfID, void** Obj);

private:
  Integer FRefCount = 0;
};

// An interface variable: copying adds a reference, assigning releases the
// old object after adding the new one, reset and destruction release.
template <class I>
class IPtr {
public:
  IPtr() noexcept = default;
  IPtr(std::nullptr_t) noexcept {}  // NOLINT
  IPtr(I* Intf) : FIntf(Intf) { AddRef(); }  // NOLINT: like assigning to an interface variable
  IPtr(const IPtr& Other) : IPtr(Other.FIntf) {}
  IPtr(IPtr&& Other) noexcept : FIntf(std::exchange(Other.FIntf, nullptr)) {}
  template <class J>
    requires std::is_convertible_v<J*, I*>
  IPtr(const IPtr<J>& Other)  // NOLINT: to a parent interface
      : IPtr(static_cast<I*>(Other.get())) {}
  ~IPtr() { reset(); }

  IPtr& operator=(const IPtr& Other) {
    Assign(Other.FIntf);
    return *this;
  }
  IPtr& operator=(IPtr&& Other) noexcept {
    if (this != &Other) {
      reset();
      FIntf = std::exchange(Other.FIntf, nullptr);
    }
    return *this;
  }
  IPtr& operator=(I* Intf) {
    Assign(Intf);
    return *this;
  }
  IPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Takes over a reference already counted for the caller (a QueryInterface
  // result, a factory's answer).
  static IPtr Adopt(I* Intf) noexcept {
    IPtr Result;
    Result.FIntf = Intf;
    return Result;
  }
  // Gives up the reference without releasing it.
  I* Detach() noexcept { return std::exchange(FIntf, nullptr); }

  void reset() {
    if (I* Old = std::exchange(FIntf, nullptr)) Old->_Release();
  }
  I* get() const noexcept { return FIntf; }
  I* operator->() const noexcept { return FIntf; }
  I& operator*() const noexcept { return *FIntf; }
  explicit operator bool() const noexcept { return FIntf != nullptr; }

  friend bool operator==(const IPtr& A, const IPtr& B) noexcept { return A.FIntf == B.FIntf; }
  friend bool operator==(const IPtr& A, std::nullptr_t) noexcept { return A.FIntf == nullptr; }

private:
  void AddRef() {
    if (FIntf) FIntf->_AddRef();
  }
  void Assign(I* Intf) {
    if (Intf) Intf->_AddRef();
    if (I* Old = std::exchange(FIntf, Intf)) Old->_Release();
  }

  I* FIntf = nullptr;
};

// Whether the object or interface offers IntfID, with the interface (one
// reference added) in Obj on success and nil otherwise. Never raises; nil
// supports nothing. An object supports interfaces when it is an IInterface.
bool Supports(IInterface* Intf, const TGUID& IntfID, void** Obj);
bool Supports(TObject* Instance, const TGUID& IntfID, void** Obj);
// An object that is both a TObject and an IInterface.
template <class T>
  requires(std::is_convertible_v<T*, IInterface*> && std::is_convertible_v<T*, TObject*>)
bool Supports(T* Instance, const TGUID& IntfID, void** Obj) {
  return Supports(static_cast<IInterface*>(Instance), IntfID, Obj);
}

// Typed forms: Supports(Object, Grid) with IPtr<IDBGrid> Grid.
template <class I, class T>
bool Supports(T* Source, IPtr<I>& Intf) {
  void* Obj = nullptr;
  const bool Result = Supports(Source, I::IID, &Obj);
  Intf = IPtr<I>::Adopt(static_cast<I*>(Obj));
  return Result;
}
template <class I, class J>
bool Supports(const IPtr<J>& Source, IPtr<I>& Intf) {
  return Supports(static_cast<IInterface*>(Source.get()), Intf);
}

// --- TGUID parsing -----------------------------------------------------------

namespace rtl_detail {
[[noreturn]] void RaiseInvalidGUID(std::string_view Text);

constexpr int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// The Count hexadecimal digits at Text[Pos], or -1.
constexpr Int64 HexNumber(std::string_view Text, std::size_t Pos, std::size_t Count) {
  Int64 Value = 0;
  for (std::size_t I = Pos; I < Pos + Count; ++I) {
    const int Digit = HexDigit(Text[I]);
    if (Digit < 0) return -1;
    Value = Value * 16 + Digit;
  }
  return Value;
}
}  // namespace rtl_detail

constexpr bool TGUID::TryParse(std::string_view Text, TGUID& Result) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (Text.size() != 38 || Text[0] != '{' || Text[37] != '}' || Text[9] != '-' ||
      Text[14] != '-' || Text[19] != '-' || Text[24] != '-')
    return false;
  const Int64 D1 = rtl_detail::HexNumber(Text, 1, 8);
  const Int64 D2 = rtl_detail::HexNumber(Text, 10, 4);
  const Int64 D3 = rtl_detail::HexNumber(Text, 15, 4);
  if (D1 < 0 || D2 < 0 || D3 < 0) return false;
  TGUID Guid{static_cast<Cardinal>(D1), static_cast<Word>(D2), static_cast<Word>(D3), {}};
  constexpr std::size_t BytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t I = 0; I < 8; ++I) {
    const Int64 B = rtl_detail::HexNumber(Text, BytePos[I], 2);
    if (B < 0) return false;
    Guid.D4[I] = static_cast<Byte>(B);
  }
  Result = Guid;
  return true;
}

constexpr TGUID TGUID::Parse(std::string_view Text) {
  TGUID Result;
  if (!TryParse(Text, Result)) rtl_detail::RaiseInvalidGUID(Text);
  return Result;
}
