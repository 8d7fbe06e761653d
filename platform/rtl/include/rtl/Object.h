#pragma once
// The root class and its class identity. Every class that others test by
// class ("exactly this class", "inherits from", "ClassName") declares itself
// with RTL_CLASS so its TClassInfo names it and links to its parent's.
#include "rtl/Types.h"

class TObject;

// A published property: a name, a kind and accessors that take the object
// as a TObject. vcl/TypInfo.h declares them and reads and writes them by name.
enum TPropKind { pkString, pkInteger, pkBoolean, pkObject, pkStrings };

struct TPropInfo {
  const char* Name;
  TPropKind Kind;
  // One member of each union is set, the one of Kind (a string list is read
  // and written as an object); a nil setter makes the property read-only.
  union {
    String (*Str)(const TObject*);
    Integer (*Int)(const TObject*);
    bool (*Bool)(const TObject*);
    TObject* (*Obj)(const TObject*);
  } Get;
  union {
    void (*Str)(TObject*, const String&);
    void (*Int)(TObject*, Integer);
    void (*Bool)(TObject*, bool);
    void (*Obj)(TObject*, TObject*);
  } Set;
};

struct TClassInfo {
  const char* Name;
  const TClassInfo* Parent;
  // The properties this class itself publishes.
  const TPropInfo* Properties = nullptr;
  Integer PropertyCount = 0;

  bool InheritsFrom(const TClassInfo* Ancestor) const;
  // Own or inherited, the most derived declaration first; the name compares
  // regardless of ASCII case. nil when no class of the chain publishes it.
  const TPropInfo* FindProperty(const String& PropName) const;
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
