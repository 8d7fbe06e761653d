#pragma once
// The Excel report module: a report data module that owns one Excel report
// component and builds its workbook from a template in the templates folder,
// a data set and a dictionary of named texts. The descendant assigns
// EXLReport in its InitReport before calling the inherited one.
//
// Dictionary: "Title", "DT1", "DT2", "DTReport" and "DateCaption" always;
// caption fields "res" + key; format caption fields "res" + "fmt" + key
// whose text holds "%" are patterns filled, per written record, with the
// value of the data-set field ResolveFormatField binds them to.
//
// Output: Show builds and shows the workbook (or says there is no data) and
// never raises; Save builds it into a file through the temporary build
// folder. An existing target is replaced by the built file, removed when
// the report is empty (unless KeepExistingFile) and kept when the build
// fails.
#include <filesystem>
#include <map>
#include <vector>

#include "exl/EXLReport.h"
#include "uQRVBaseDM.h"

class TField;

class TEXLBaseReportDM : public TQRVBaseDM {
  RTL_CLASS(TEXLBaseReportDM, TQRVBaseDM)
public:
  explicit TEXLBaseReportDM(TComponent* AOwner);

  void InitReport() override;
  void DoneReport() override;
  // Refuses a begin later than the end.
  void SetPeriod(TDateTime ABegin, TDateTime AEnd) override;

  virtual void FillCaptions() {}
  virtual void SetTitle(const String& Value);
  virtual String GetDateCaption();
  virtual void SetTemplateName(const String& Value);
  virtual void BeforeFillDictionary() {}
  // Loads the report's data; Prepare runs it before FillDictionary.
  virtual void LoadData() {}
  virtual void BeforeShow() {}
  virtual void AfterShow() {}
  virtual void ShowNoData();
  virtual String GetTemplatesDir();
  // The component's workbook-built handler: tidies the built sheet.
  virtual void AfterBuild(TObject* Sender, ExcelWorksheet Sheet, Integer A, Integer B);
  virtual void Prepare();
  virtual void Show();
  // Builds into TargetFileName; True when a file was written.
  virtual bool BuildToFile();
  // Binds a format caption field to a data-set field; none here.
  virtual void ResolveFormatField(TEXLDictField* Item, TField*& Field);
  // Value becomes Item's text as a Format pattern of Field's current value.
  virtual void FormatFieldValue(TEXLDictField* Item, TField* Field, Variant& Value);

  bool IsPrepared() const { return FPrepared; }
  const String& GetTitle() const { return FReportTitle; }
  const String& GetName() const { return Name(); }
  void InitTemplatesDir();
  void ApplyTemplate();
  void SetDictField(const String& FieldName, const String& Value);
  void DelDictField(const String& FieldName);
  void AddCaption(const String& Name, const String& Caption);
  void DelCaption(const String& Name);
  TDateTime GetReportTime() const;
  void FillDictionary();
  void PrepareFormatFields();
  bool FormatFieldByName(const String& FieldName, Variant& Value);
  void DoGetFieldValue(TObject* Sender, const String& FieldName, Variant& Value);
  bool IsUserBreak(const Exception& E) const;

  bool ShowInSequence(Integer AIndex, Integer ACount);
  bool IsEmpty() const;
  bool Save(const String& FileName);
  const String& GetSavedFileName() const { return FSavedFileName; }
  void SetKeepExistingFile(bool Value) { FKeepExistingFile = Value; }
  void SetPrint(Integer ACopies, Integer APrinterIndex);
  void ApplyPrintSettings();
  // The first band of exactly that name, nullptr when none.
  TEXLBand* FindBand(const String& Name) const;
  // Deletes a group header band and the band it links to.
  void DeleteGroup(const String& Name);

  const String& TemplatesDir() const { return FTemplatesDir; }
  const String& TemplateName() const { return FTemplateName; }
  const String& TargetFileName() const { return FTargetFileName; }
  const String& DateTimeFormat() const { return FDateTimeFormat; }
  bool PrintOnOutput() const { return FPrintOnOutput; }
  Integer Copies() const { return FCopies; }
  Integer PrinterIndex() const { return FPrinterIndex; }
  // Set by the report form before Prepare; the item pass reads it.
  bool UseCurrentRecord = false;
  // The descendant's report component.
  TEXLReport* EXLReport = nullptr;
  String CaptionPrefix;
  String FormatPrefix;
  bool AllowEmpty = false;

private:
  String FReportTitle;
  String FTemplatesDir;
  String FTemplateName;
  String FTargetFileName;
  bool FPrepared = false;
  bool FPrintOnOutput = false;
  Integer FCopies = 1;
  Integer FPrinterIndex = -1;
  String FDateTimeFormat;
  TEXLAfterBuildEvent FOldAfterBuild;
  TEXLFieldValueEvent FOldGetFieldValue;
  bool FFieldValueHooked = false;
  std::vector<TField*> FFormatFields;
  std::vector<TEXLDictField*> FFormatItems;
  bool FReportTimeSet = false;
  TDateTime FReportTime = 0;
  bool FKeepExistingFile = false;
  String FSavedFileName;
};

// Adds FieldName to Report's dictionary unless it is there, then sets its text.
void AddFieldToDict(TEXLReport* Report, const String& FieldName, const String& Value);
// Removes FieldName from Report's dictionary when it is there.
void DelFieldToDict(TEXLReport* Report, const String& FieldName);

// The files under Name's folder and base name, with any extension, and
// when each was last written.
using TWrittenFiles = std::map<String, std::filesystem::file_time_type>;
TWrittenFiles ListWrittenFiles(const String& Name);
// The file of Name's base name that was written since Before was listed:
// Name itself first, else the last other one; "" when none was.
String FindWrittenFile(const String& Name, const TWrittenFiles& Before);

// Raised when a built workbook cannot be found or moved to its target.
RTL_DECLARE_EXCEPTION(EReportNotSaved, EInOutError);

// Builds Report's workbook under a new temporary name in TempFolder (with
// the template's extension) and moves the written file to FileName.
void SaveReportToFile(TEXLReport& Report, const String& FileName, const String& TempFolder);

// Ends a pending cut or copy.
void ClearCutCopyMode(ExcelApplication& App);
// Fits row Row to the wrapped text of the (merged) cell Column + Row,
// measured in the scratch cell of column "HZ".
void FitMergedRowHeight(ExcelWorksheet Sheet, const String& Column, const String& Row);
