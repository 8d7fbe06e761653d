#pragma once
// The interface through which the forms reach a built report: the report
// factory hands it out once the module is prepared, the output step shows,
// prints or saves the report through it and lets it go. The module counts
// the references itself and frees itself when the last one is released.
// The method order is the interface's layout and must not change.
#include "rtl/DateTime.h"
#include "rtl/Events.h"
#include "rtl/Interfaces.h"

class TDataModule;
class TDataSet;
class TDBItemListEx;

// The error text and the report module that met it.
using TReportErrorEvent = TEvent<void(const String& Msg, TObject* Sender)>;

class IServiceReport : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{BD8174C0-7656-43B3-87CE-1838D0548FE2}");

  virtual void SetOnError(TReportErrorEvent Value) = 0;
  // Refuses a begin later than the end.
  virtual void SetPeriod(TDateTime ABegin, TDateTime AEnd) = 0;
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual void SetDataSet(TDataSet* Value) = 0;
  // Nil leaves master mode.
  virtual void SetMasterDataSet(TDataSet* Value) = 0;
  virtual TDataModule* GetDataModule() = 0;
  virtual void Reserved3() = 0;
  virtual void SetShowProgress(bool Value) = 0;
  virtual void SetSilent(bool Value) = 0;
  virtual void SetKeepExistingFile(bool Value) = 0;
  virtual String GetTitle() = 0;
  virtual void SetTitle(const String& Value) = 0;
  // No data set, or no records.
  virtual bool IsEmpty() = 0;
  virtual bool IsPrepared() = 0;
  virtual String GetName() = 0;
  virtual TDataSet* GetDataSet() = 0;
  virtual void Prepare() = 0;
  // Reports its errors and never raises.
  virtual void Show() = 0;
  // Show, then True: the sequence goes on.
  virtual bool ShowInSequence(Integer AIndex, Integer ACount) = 0;
  virtual void SetPrint(Integer ACopies, Integer APrinterIndex) = 0;
  // True only when a file was written; an error goes to OnError, then raises.
  virtual bool SaveToFile(const String& FileName) = 0;
  // Saves as Folder + the title made a valid file name + Ext (with its dot).
  virtual bool SaveToFolder(const String& Folder, const String& Ext) = 0;
  virtual String GetSavedFileName() = 0;
  // The item list of the data pass; nil before the first list pass.
  virtual TDBItemListEx* GetItemList() = 0;

protected:
  ~IServiceReport() = default;
};
