#pragma once
// Glue to the structured-file library that reads and writes the containers
// (compound files, zip archives).
#include <gsf/gsf.h>

#include <span>

#include "rtl/Types.h"

// Initialises the library once per process.
void InitGsf();

// Owns one reference to a library object.
template <class T>
class TGsfRef {
public:
  explicit TGsfRef(T* Object = nullptr) : FObject(Object) {}
  ~TGsfRef() {
    if (FObject) g_object_unref(FObject);
  }
  TGsfRef(const TGsfRef&) = delete;
  TGsfRef& operator=(const TGsfRef&) = delete;
  T* get() const { return FObject; }
  explicit operator bool() const { return FObject != nullptr; }

private:
  T* FObject;
};

// The text of a library error, which is freed; "unknown error" without one.
String GsfErrorText(GError* Error);

// Raise EWorkbookError naming what failed.
void WriteAll(GsfOutput* Output, std::span<const Byte> Data);
void CloseOutput(GsfOutput* Output);
