#pragma once
// Fields of data sets, the list of a data set's fields and the column
// definitions its rows are read with.
//
// A field is a component: a persistent field is owned by the form or module
// that declares it and joined to its data set with SetDataSet; the fields a
// data set makes itself from its definitions are owned by the data set and
// go when it closes. A field reads and writes the data set's current row;
// writes need the edit or insert state. Each kind keeps its value in one
// variant type (text, integer, float, Boolean, date) and converts on access:
// a conversion that the kind does not offer raises EDatabaseError
// "Cannot access field 'X' as type T", whatever the value; text that does
// not read as the kind's value raises EConvertError. Null reads as "", 0,
// 0.0, False or 0 (date).
#include <memory>
#include <unordered_map>
#include <vector>

#include "db/DatabaseError.h"
#include "rtl/Events.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

class TDataSet;
class TField;

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftFmtMemo,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftTimeStamp,
  ftFMTBcd
};

// The type's name as messages show it: "String", "Integer", ...
String FieldTypeName(TFieldType Type);

enum TFieldKind { fkData, fkCalculated };

using TFieldNotifyEvent = TEvent<void(TField* Sender)>;

class TField : public TComponent {
  RTL_CLASS(TField, TComponent)
public:
  // A field that goes away closes its data set first, without events.
  ~TField() override;

  TDataSet* DataSet() const { return FDataSet; }
  // Moves the field to the end of DataSet's fields (nil takes it out).
  // Neither data set may be open.
  void SetDataSet(TDataSet* DataSet);
  // Position among the data set's fields, -1 without a data set.
  Integer Index() const;

  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind Value);
  TFieldType DataType() const { return FDataType; }
  // Characters a text field holds (0: no limit); 0 for other kinds.
  Integer Size() const { return FSize; }
  void SetSize(Integer Value);
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // FieldName until one is set.
  String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const String& Value) { FDisplayLabel = Value; }
  String DisplayName() const { return DisplayLabel(); }
  // The Size of a text field, 10 for other kinds, until one is set.
  Integer DisplayWidth() const;
  void SetDisplayWidth(Integer Value) { FDisplayWidth = Value; }

  bool IsNull() const;
  void Clear() { SetStored(Null()); }
  // Null, or the value in the kind's variant type. Setting Null or Empty
  // clears; other values are converted by the variant rules.
  Variant Value() const;
  void SetValue(const Variant& Value);
  String AsString() const;
  // An empty text clears a field that is not a text field.
  void SetAsString(const String& Value);
  // SetAsString(Source.AsString()), without a String made in between when
  // both fields hold text.
  void SetAsStringOf(const TField& Source);
  Integer AsInteger() const;
  void SetAsInteger(Integer Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime Value);
  // The value as text for showing and editing.
  String Text() const { return AsString(); }
  String DisplayText() const { return AsString(); }

  // After a value was written into the current row.
  TFieldNotifyEvent OnChange;

  // Value converted to the kind's variant type (text cut to Size); Null
  // and Empty give Null. Raises as the setters do.
  virtual Variant Convert(const Variant& Value) const = 0;
  // Convert gives Value back as it is: a row source that decodes values in
  // the kind's variant type spares the conversion.
  bool Keeps(const Variant& Value) const { return Value.Type() == varNull || KeepsValue(Value); }

protected:
  // The conversions a kind offers besides text, for reading and writing alike.
  enum TAccess : unsigned { acInteger = 1, acFloat = 2, acBoolean = 4, acDateTime = 8 };
  TField(TComponent* AOwner, TFieldType DataType, Integer Size, unsigned Offers);

  // The kinds override the conversions they offer; the stored value is
  // never Null here.
  virtual String GetAsString(const Variant& Stored) const { return Stored.AsString(); }
  virtual Integer GetAsInteger(const Variant& Stored) const;
  virtual double GetAsFloat(const Variant& Stored) const;
  virtual bool GetAsBoolean(const Variant& Stored) const;
  virtual TDateTime GetAsDateTime(const Variant& Stored) const;
  virtual Variant FromString(const String& Value) const = 0;
  virtual Variant FromInteger(Integer Value) const;
  virtual Variant FromFloat(double Value) const;
  virtual Variant FromBoolean(bool Value) const;
  virtual Variant FromDateTime(TDateTime Value) const;

  // Value, not Null, is already in the kind's variant type and form.
  virtual bool KeepsValue(const Variant&) const { return false; }

  [[noreturn]] void AccessError(TAccess Access) const;
  [[noreturn]] void RangeError(long double Value, long double Min, long double Max) const;
  void SetDataType(TFieldType Type) { FDataType = Type; }

private:
  friend class TDataSet;
  friend class TFields;

  // The current row's value, for use at once: a text in it may lie in the
  // data set's row (Value makes a copy to keep).
  Variant Stored() const;
  void SetStored(Variant Value);
  void CheckOffers(TAccess Access) const;

  TDataSet* FDataSet = nullptr;
  String FFieldName;
  TFieldKind FFieldKind = fkData;
  TFieldType FDataType;
  Integer FSize;
  bool FRequired = false;
  bool FReadOnly = false;
  bool FVisible = true;
  String FDisplayLabel;
  Integer FDisplayWidth = 0;
  unsigned FOffers;
  Integer FSlot = -1;  // where the open data set keeps the value in a row
};

// Text of at most Size characters (ftString, ftFixedChar, ftWideString).
// Reads as a number or date when the text is one; as Boolean when it begins
// with T or Y (any case). Writes Booleans as "T" and "F".
class TStringField : public TField {
  RTL_CLASS(TStringField, TField)
public:
  explicit TStringField(TComponent* AOwner, TFieldType DataType = ftString);
  bool FixedChar() const { return DataType() == ftFixedChar; }
  void SetFixedChar(bool Value) { SetDataType(Value ? ftFixedChar : ftString); }
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  Integer GetAsInteger(const Variant& Stored) const override;
  double GetAsFloat(const Variant& Stored) const override;
  bool GetAsBoolean(const Variant& Stored) const override;
  TDateTime GetAsDateTime(const Variant& Stored) const override;
  Variant FromString(const String& Value) const override;
  Variant FromInteger(Integer Value) const override;
  Variant FromFloat(double Value) const override;
  Variant FromBoolean(bool Value) const override;
  Variant FromDateTime(TDateTime Value) const override;
};

// 32-bit integers (ftInteger, ftAutoInc); floats written to it are rounded.
class TIntegerField : public TField {
  RTL_CLASS(TIntegerField, TField)
public:
  explicit TIntegerField(TComponent* AOwner, TFieldType DataType = ftInteger);
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  TIntegerField(TComponent* AOwner, TFieldType DataType, Integer Min, Integer Max);
  String GetAsString(const Variant& Stored) const override;
  Integer GetAsInteger(const Variant& Stored) const override { return Stored.AsInteger(); }
  double GetAsFloat(const Variant& Stored) const override { return Stored.AsDouble(); }
  Variant FromString(const String& Value) const override;
  Variant FromInteger(Integer Value) const override;
  Variant FromFloat(double Value) const override;

private:
  Integer FMin, FMax;
};

// -32768..32767.
class TSmallintField : public TIntegerField {
  RTL_CLASS(TSmallintField, TIntegerField)
public:
  explicit TSmallintField(TComponent* AOwner);
};

// 0..65535.
class TWordField : public TIntegerField {
  RTL_CLASS(TWordField, TIntegerField)
public:
  explicit TWordField(TComponent* AOwner);
};

// 64-bit integers.
class TLargeintField : public TField {
  RTL_CLASS(TLargeintField, TField)
public:
  explicit TLargeintField(TComponent* AOwner);
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  String GetAsString(const Variant& Stored) const override;
  Integer GetAsInteger(const Variant& Stored) const override;
  double GetAsFloat(const Variant& Stored) const override { return Stored.AsDouble(); }
  Variant FromString(const String& Value) const override;
  Variant FromInteger(Integer Value) const override { return Variant(Int64{Value}); }
  Variant FromFloat(double Value) const override;
};

// Doubles; as text in the general format (12, 1.5); as an integer rounded
// half to even.
class TFloatField : public TField {
  RTL_CLASS(TFloatField, TField)
public:
  explicit TFloatField(TComponent* AOwner);
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  String GetAsString(const Variant& Stored) const override;
  Integer GetAsInteger(const Variant& Stored) const override;
  double GetAsFloat(const Variant& Stored) const override { return Stored.AsDouble(); }
  Variant FromString(const String& Value) const override;
  Variant FromInteger(Integer Value) const override { return Variant(double(Value)); }
  Variant FromFloat(double Value) const override { return Variant(Value); }
};

// True and False; as text "True" and "False", read in any case.
class TBooleanField : public TField {
  RTL_CLASS(TBooleanField, TField)
public:
  explicit TBooleanField(TComponent* AOwner);
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  String GetAsString(const Variant& Stored) const override;
  bool GetAsBoolean(const Variant& Stored) const override { return Stored.AsBoolean(); }
  Variant FromString(const String& Value) const override;
  Variant FromBoolean(bool Value) const override { return Variant(Value); }
};

// Date and time of day (ftDateTime, ftTimeStamp); as text in the locale's
// short date and long time format, the time left out at midnight.
class TDateTimeField : public TField {
  RTL_CLASS(TDateTimeField, TField)
public:
  explicit TDateTimeField(TComponent* AOwner, TFieldType DataType = ftDateTime);
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  String GetAsString(const Variant& Stored) const override;
  double GetAsFloat(const Variant& Stored) const override { return Stored.AsDouble(); }
  TDateTime GetAsDateTime(const Variant& Stored) const override { return Stored.AsDouble(); }
  Variant FromString(const String& Value) const override;
  Variant FromFloat(double Value) const override { return FromDateTime(Value); }
  Variant FromDateTime(TDateTime Value) const override;
};

// The date alone: a time of day written to it is dropped.
class TDateField : public TDateTimeField {
  RTL_CLASS(TDateField, TDateTimeField)
public:
  explicit TDateField(TComponent* AOwner);

protected:
  // It drops a part of the value it is given.
  bool KeepsValue(const Variant&) const override { return false; }
  String GetAsString(const Variant& Stored) const override;
  Variant FromString(const String& Value) const override;
  Variant FromDateTime(TDateTime Value) const override;
};

// The time of day alone: a date written to it is dropped.
class TTimeField : public TDateTimeField {
  RTL_CLASS(TTimeField, TDateTimeField)
public:
  explicit TTimeField(TComponent* AOwner);

protected:
  // It drops a part of the value it is given.
  bool KeepsValue(const Variant&) const override { return false; }
  String GetAsString(const Variant& Stored) const override;
  Variant FromString(const String& Value) const override;
  Variant FromDateTime(TDateTime Value) const override;
};

// Text of any length (ftMemo, ftFmtMemo, ftOraClob).
class TMemoField : public TField {
  RTL_CLASS(TMemoField, TField)
public:
  explicit TMemoField(TComponent* AOwner, TFieldType DataType = ftMemo);
  Variant Convert(const Variant& Value) const override;

protected:
  bool KeepsValue(const Variant& Value) const override;
  Variant FromString(const String& Value) const override { return Variant(Value); }
};

// The fields of one data set, in order. Names compare without regard to case.
class TFields {
public:
  explicit TFields(TDataSet* DataSet) : FDataSet(DataSet) {}
  TFields(const TFields&) = delete;
  TFields& operator=(const TFields&) = delete;

  Integer Count() const { return static_cast<Integer>(FList.size()); }
  // Raises EListError for a bad index.
  TField* Fields(Integer Index) const;
  TField* operator[](Integer Index) const { return Fields(Index); }
  Integer IndexOf(const TField* Field) const;
  TField* FindField(const String& Name) const;
  // Raises EDatabaseError "<data set>: Field 'Name' not found".
  TField* FieldByName(const String& Name) const;

private:
  friend class TField;
  friend class TDataSet;

  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

// One column of the rows a data set reads.
class TFieldDef {
public:
  TFieldDef(String Name, TFieldType DataType, Integer Size, bool Required)
      : FName(std::move(Name)), FDataType(DataType), FSize(Size), FRequired(Required) {}

  const String& Name() const { return FName; }
  TFieldType DataType() const { return FDataType; }
  Integer Size() const { return FSize; }
  bool Required() const { return FRequired; }

  // A new field of the kind that holds DataType, owned by Owner, with this
  // name, size and required flag. A type without a field kind raises
  // EDatabaseError.
  TField* CreateField(TComponent* Owner) const;

private:
  String FName;
  TFieldType FDataType;
  Integer FSize;
  bool FRequired;
};

class TFieldDefs {
public:
  // Size counts characters for text types and is ignored for the others.
  // A name already defined (in any case) raises EDatabaseError.
  void Add(const String& Name, TFieldType DataType, Integer Size = 0, bool Required = false);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  const TFieldDef& Items(Integer Index) const;
  const TFieldDef& operator[](Integer Index) const { return Items(Index); }
  // -1 when absent.
  Integer IndexOf(const String& Name) const;
  void Clear();

private:
  std::vector<TFieldDef> FItems;
  // The index of each definition by its upper-cased name, so that defining
  // and finding columns costs no search through the list.
  std::unordered_map<String, Integer> FIndex;
};
