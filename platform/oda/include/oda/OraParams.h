#pragma once
// Parameters of queries, stored procedures and package calls: a name (":NAME"
// in the SQL text, letter case ignored), a data type, a direction and a
// value; a cursor parameter holds the rows a routine returned.
//
// A typed setter (AsString, AsInteger, ...) also sets the data type, as the
// class library's parameters do; Value sets it only while it is unknown.
#include <memory>
#include <vector>

#include "db/Fields.h"
#include "oda/OraCursor.h"
#include "oda/OraRoutines.h"

class TOraParam : public TPersistent {
  RTL_CLASS(TOraParam, TPersistent)
public:
  TOraParam(String Name, TFieldType DataType, TOraParamDirection ParamType)
      : FName(std::move(Name)), FDataType(DataType), FParamType(ParamType) {}

  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value) { FDataType = Value; }
  TOraParamDirection ParamType() const { return FParamType; }
  void SetParamType(TOraParamDirection Value) { FParamType = Value; }

  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& Value);
  bool IsNull() const { return VarIsNull(FValue) || VarIsEmpty(FValue); }
  void Clear();

  // Null reads as "", 0 or 0.0.
  String AsString() const { return VarToStr(FValue); }
  void SetAsString(const String& Value);
  Integer AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
  void SetAsInteger(Integer Value);
  double AsFloat() const { return IsNull() ? 0.0 : FValue.AsDouble(); }
  void SetAsFloat(double Value);
  TDateTime AsDateTime() const { return IsNull() ? 0.0 : FValue.AsDateTime(); }
  void SetAsDateTime(TDateTime Value);
  bool AsBoolean() const { return !IsNull() && FValue.AsBoolean(); }
  void SetAsBoolean(bool Value);

  // The rows of a cursor parameter after the call; nil before.
  const std::shared_ptr<TOraCursor>& AsCursor() const { return FCursor; }
  void SetCursor(std::shared_ptr<TOraCursor> Cursor) { FCursor = std::move(Cursor); }

  // Everything of another TOraParam: name, types, value and cursor.
  void Assign(const TPersistent* Source) override;

private:
  String FName;
  TFieldType FDataType;
  TOraParamDirection FParamType;
  Variant FValue = Null();
  std::shared_ptr<TOraCursor> FCursor;
};

class TOraParams : public TPersistent {
  RTL_CLASS(TOraParams, TPersistent)
public:
  // Owner names the errors.
  explicit TOraParams(const TComponent* Owner = nullptr) : FOwner(Owner) {}

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // Raises EListError for a bad index.
  TOraParam* Items(Integer Index) const;
  TOraParam* operator[](Integer Index) const { return Items(Index); }
  // Nil when there is none.
  TOraParam* FindParam(const String& Name) const;
  // Raises EDatabaseError "<owner>: Parameter 'X' not found".
  TOraParam* ParamByName(const String& Name) const;

  // A new parameter at the end.
  TOraParam* CreateParam(TFieldType DataType, const String& Name,
                         TOraParamDirection ParamType = TOraParamDirection::Input);
  void Clear() { FItems.clear(); }

  // The parameters of another TOraParams, copied.
  void Assign(const TPersistent* Source) override;
  // The value (and cursor) of each parameter of Source that this list has
  // by name.
  void AssignValues(const TOraParams& Source);

  // Makes the list that of Names, in their order: a name already here keeps
  // its parameter, others are added untyped, the rest go.
  void Rebuild(const TStringArray& Names);

private:
  const TComponent* FOwner;
  std::vector<std::unique_ptr<TOraParam>> FItems;
};

// The field or parameter type that holds values of an Oracle type.
TFieldType FieldTypeOfOra(TOraDataType Type);
