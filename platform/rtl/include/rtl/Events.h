#pragma once
// Method pointers with identity: an event holds a code word and an object,
// like the class library's (code, data) pair. The code word is a small
// per-member thunk, one per member function, so two bindings of the same
// method on the same object compare equal and CodeKey() identifies the
// method whatever the object. Thunks are inline template functions with
// default visibility, so every shared library resolves a member's thunk to
// the same address; do not build with hidden template visibility.
//
//   using TNotifyEvent = TEvent<void(TObject* Sender)>;
//   TNotifyEvent OnClick = MakeEvent<&TMyForm::ButtonClick>(this);
//   TNotifyEvent Saved = OnClick;   // ... later: OnClick = Saved;
//   if (OnClick) OnClick(this);
#include <cstddef>
#include <utility>

#include "rtl/Exceptions.h"

template <class Signature>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
public:
  using TCode = R (*)(void* Data, Args... A);

  constexpr TEvent() noexcept = default;
  constexpr TEvent(std::nullptr_t) noexcept {}  // NOLINT: "Event = nullptr" unassigns
  // From its two words, code then data (as handed across a library border).
  constexpr TEvent(TCode Code, void* Data) noexcept : FCode(Code), FData(Data) {}

  bool Assigned() const noexcept { return FCode != nullptr; }
  explicit operator bool() const noexcept { return Assigned(); }

  // Calling an unassigned event fails an assertion.
  R operator()(Args... A) const {
    Assert(FCode != nullptr, "TEvent: call of an unassigned event");
    return FCode(FData, std::forward<Args>(A)...);
  }

  TCode Code() const noexcept { return FCode; }
  void* Data() const noexcept { return FData; }
  // Identity of the bound member function alone.
  const void* CodeKey() const noexcept { return reinterpret_cast<const void*>(FCode); }

  // Same code and same object.
  friend bool operator==(const TEvent&, const TEvent&) = default;

private:
  TCode FCode = nullptr;
  void* FData = nullptr;
};

namespace rtl_detail {

template <class M>
struct TMethodTraits;

#define RTL_METHOD_TRAITS(Qualifiers)               \
  template <class C, class R, class... A>           \
  struct TMethodTraits<R (C::*)(A...) Qualifiers> { \
    using Class = C;                                \
    using Signature = R(A...);                      \
  };
RTL_METHOD_TRAITS()
RTL_METHOD_TRAITS(const)
RTL_METHOD_TRAITS(noexcept)
RTL_METHOD_TRAITS(const noexcept)
#undef RTL_METHOD_TRAITS

template <auto Method, class Signature>
struct TMethodThunk;

template <auto Method, class R, class... A>
struct TMethodThunk<Method, R(A...)> {
  using Class = typename TMethodTraits<decltype(Method)>::Class;
  static R Call(void* Data, A... Args) {
    return (static_cast<Class*>(Data)->*Method)(std::forward<A>(Args)...);
  }
};

}  // namespace rtl_detail

// Binds the member function Method to Object.
template <auto Method>
TEvent<typename rtl_detail::TMethodTraits<decltype(Method)>::Signature> MakeEvent(
    typename rtl_detail::TMethodTraits<decltype(Method)>::Class* Object) noexcept {
  using TTraits = rtl_detail::TMethodTraits<decltype(Method)>;
  using TThunk = rtl_detail::TMethodThunk<Method, typename TTraits::Signature>;
  return {&TThunk::Call, static_cast<void*>(Object)};
}
