#pragma once
// The root class and its class identity. Every class that others test by
// class ("exactly this class", "inherits from", "ClassName") declares itself
// with RTL_CLASS so its TClassInfo names it and links to its parent's.
#include "rtl/Types.h"

struct TClassInfo {
  const char* Name;
  const TClassInfo* Parent;

  bool InheritsFrom(const TClassInfo* Ancestor) const;
};

class TObject {
public:
  virtual ~TObject();

  static const TClassInfo* StaticClass();
  virtual const TClassInfo* ClassType() const { return StaticClass(); }
  String ClassName() const { return ClassType()->Name; }
  bool InheritsFrom(const TClassInfo* Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }
  // Exactly this class, not a descendant.
  bool IsClass(const TClassInfo* Class) const { return ClassType() == Class; }
};

#define RTL_CLASS(Name, ParentClass)                                     \
public:                                                                  \
  static const TClassInfo* StaticClass() {                               \
    static const TClassInfo Info{#Name, ParentClass::StaticClass()};     \
    return &Info;                                                        \
  }                                                                      \
  const TClassInfo* ClassType() const override { return StaticClass(); } \
                                                                         \
private:
