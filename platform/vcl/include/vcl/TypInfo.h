#pragma once
// Published properties: a class names its properties with their getters and
// setters, and others read and write them by name, looking them up along
// the class chain regardless of case.
//
//   class TLabel : public TControl {
//     RTL_PUBLISHED_CLASS(TLabel, TControl,
//                         StrProperty<&TLabel::Caption, &TLabel::SetCaption>("Caption"),
//                         StringsProperty<&TLabel::Lines>("Lines"))
//     ...
//   };
//   if (IsPublishedProp(Obj, "caption")) SetStrProp(Obj, "Caption", "Text");
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"

RTL_DECLARE_EXCEPTION(EPropertyError, Exception);
RTL_DECLARE_EXCEPTION(EPropertyConvertError, Exception);

namespace vcl_detail {

template <class M>
struct TMemberClass;
template <class C, class R>
struct TMemberClass<R (C::*)() const> {
  using Class = C;
};
template <class C, class A>
struct TMemberClass<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

template <auto Getter>
const auto& Self(const TObject* Obj) {
  return *static_cast<const typename TMemberClass<decltype(Getter)>::Class*>(Obj);
}
template <auto Setter>
auto& Self(TObject* Obj) {
  return *static_cast<typename TMemberClass<decltype(Setter)>::Class*>(Obj);
}

template <auto Getter, class T>
T Get(const TObject* Obj) {
  return (Self<Getter>(Obj).*Getter)();
}
template <auto Setter, class T>
void Set(TObject* Obj, T Value) {
  (Self<Setter>(Obj).*Setter)(Value);
}

// Object setters take their own class; anything else is a bad cast.
template <auto Setter>
void SetObject(TObject* Obj, TObject* Value) {
  using TArg = std::remove_pointer_t<typename TMemberClass<decltype(Setter)>::Arg>;
  auto* Typed = dynamic_cast<TArg*>(Value);
  if (Value && !Typed) throw EInvalidCast("Invalid class typecast");
  (Self<Setter>(Obj).*Setter)(Typed);
}

template <auto Setter>
inline constexpr bool HasSetter = !std::is_same_v<decltype(Setter), std::nullptr_t>;

}  // namespace vcl_detail

// A property of each kind; leave out the setter for a read-only one.
template <auto Getter, auto Setter = nullptr>
constexpr TPropInfo StrProperty(const char* Name) {
  TPropInfo Info{Name, pkString, {.Str = &vcl_detail::Get<Getter, String>}, {.Str = nullptr}};
  if constexpr (vcl_detail::HasSetter<Setter>)
    Info.Set.Str = &vcl_detail::Set<Setter, const String&>;
  return Info;
}
template <auto Getter, auto Setter = nullptr>
constexpr TPropInfo IntProperty(const char* Name) {
  TPropInfo Info{Name, pkInteger, {.Int = &vcl_detail::Get<Getter, Integer>}, {.Int = nullptr}};
  if constexpr (vcl_detail::HasSetter<Setter>) Info.Set.Int = &vcl_detail::Set<Setter, Integer>;
  return Info;
}
template <auto Getter, auto Setter = nullptr>
constexpr TPropInfo BoolProperty(const char* Name) {
  TPropInfo Info{Name, pkBoolean, {.Bool = &vcl_detail::Get<Getter, bool>}, {.Bool = nullptr}};
  if constexpr (vcl_detail::HasSetter<Setter>) Info.Set.Bool = &vcl_detail::Set<Setter, bool>;
  return Info;
}
template <auto Getter, auto Setter = nullptr>
constexpr TPropInfo ObjectProperty(const char* Name) {
  TPropInfo Info{Name, pkObject, {.Obj = &vcl_detail::Get<Getter, TObject*>}, {.Obj = nullptr}};
  if constexpr (vcl_detail::HasSetter<Setter>) Info.Set.Obj = &vcl_detail::SetObject<Setter>;
  return Info;
}
// A string list: read as its TStrings object; a setter copies the lines in.
template <auto Getter, auto Setter = nullptr>
constexpr TPropInfo StringsProperty(const char* Name) {
  TPropInfo Info = ObjectProperty<Getter, Setter>(Name);
  Info.Kind = pkStrings;
  return Info;
}

// RTL_CLASS for a class that publishes properties of its own.
#define RTL_PUBLISHED_CLASS(Name, ParentClass, ...)                             \
public:                                                                         \
  static const TClassInfo* StaticClass() {                                      \
    static const TPropInfo Properties[] = {__VA_ARGS__};                        \
    static const TClassInfo Info{#Name, ParentClass::StaticClass(), Properties, \
                                 static_cast<Integer>(std::size(Properties))};  \
    return &Info;                                                               \
  }                                                                             \
  const TClassInfo* ClassType() const override { return StaticClass(); }        \
                                                                                \
private:

// nil when Instance (or its class) publishes no property of that name.
const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName);
const TPropInfo* GetPropInfo(const TClassInfo* Class, const String& PropName);
bool IsPublishedProp(const TObject* Instance, const String& PropName);

// Reading or writing a property that does not exist raises EPropertyError
// "Property <name> does not exist"; writing a read-only one raises
// EPropertyError "Property <name> is read-only"; using a property of another
// kind raises EPropertyConvertError "Invalid property type: <name>".
String GetStrProp(const TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);
// Integer and Boolean properties (False 0, True 1).
Integer GetOrdProp(const TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, const String& PropName, Integer Value);
// Object and string-list properties.
TObject* GetObjectProp(const TObject* Instance, const String& PropName);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
