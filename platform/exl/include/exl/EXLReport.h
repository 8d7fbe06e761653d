#pragma once
// The Excel report component: builds a workbook from one sheet of a
// template workbook, a data set and a dictionary of named texts.
//
// Template markup, in the texts of template cells:
//   {#Name}   the text of the dictionary field Name (names are case-sensitive;
//             a name the dictionary lacks gives an empty text)
//   {=FIELD}  the value of the data-set field FIELD on the record being
//             written (an unknown field stops the build)
// A cell holding nothing but one mark takes the value as it is: a number
// stays a number, a date a date. Otherwise the texts are joined.
//
// Bands are template rows copied to the output, whole rows with their
// heights, styles and merged cells; the band's columns are the cells the
// cell-format event reports. Header bands come once, then per record the
// group header bands whose group field changed (a change of an outer group
// repeats the inner ones) and the detail bands, then the summary bands.
#include <memory>
#include <vector>

#include "db/DataSet.h"
#include "exl/Excel.h"
#include "rtl/Events.h"
#include "vcl/Classes.h"

RTL_DECLARE_EXCEPTION(EEXLReportError, Exception);

class TEXLDictField {
public:
  explicit TEXLDictField(String Name) : FName(std::move(Name)) {}
  const String& Name() const { return FName; }
  const String& Value() const { return FValue; }
  void SetValue(const String& Value) { FValue = Value; }

private:
  String FName;
  String FValue;
};

// Named texts in the order they were added; a name may occur twice.
class TEXLDictionary {
public:
  // A new field with an empty text, appended.
  TEXLDictField* Add(const String& Name);
  // The first field of that exact name, nullptr when none.
  TEXLDictField* FieldByName(const String& Name) const;
  // Frees Field; one the dictionary does not hold is ignored.
  void Delete(TEXLDictField* Field);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // A bad index raises EListError.
  TEXLDictField* Items(Integer Index) const;

private:
  std::vector<std::unique_ptr<TEXLDictField>> FItems;
};

// Band type codes.
inline constexpr Integer btHeader = 0;
inline constexpr Integer btGroupHeader = 1;
inline constexpr Integer btDetail = 2;
inline constexpr Integer btSummary = 7;

class TEXLBands;

class TEXLBand {
public:
  virtual ~TEXLBand() = default;
  const String& Name() const { return FName; }
  void SetName(const String& Name) { FName = Name; }
  Integer BandType() const { return FBandType; }
  // "A1:H5"; checked when the report is built.
  const String& Range() const { return FRange; }
  void SetRange(const String& Range) { FRange = Range; }
  // Position in the collection.
  Integer Index() const;

protected:
  TEXLBand(TEXLBands& Owner, Integer BandType) : FOwner(Owner), FBandType(BandType) {}

private:
  friend class TEXLBands;
  TEXLBands& FOwner;
  Integer FBandType;
  String FName;
  String FRange;
};

class TEXLGroupHeaderBand : public TEXLBand {
public:
  const String& GroupField() const { return FGroupField; }
  void SetGroupField(const String& Name) { FGroupField = Name; }
  // Groups nest by number: 1 is the outermost.
  Integer GroupNumber() const { return FGroupNumber; }
  void SetGroupNumber(Integer Number) { FGroupNumber = Number; }
  // A band that belongs with this header (nullptr when none); deleting that
  // band clears the link.
  TEXLBand* LinkedBand() const { return FLinkedBand; }
  void SetLinkedBand(TEXLBand* Band) { FLinkedBand = Band; }

private:
  friend class TEXLBands;
  explicit TEXLGroupHeaderBand(TEXLBands& Owner) : TEXLBand(Owner, btGroupHeader) {}
  String FGroupField;
  Integer FGroupNumber = 1;
  TEXLBand* FLinkedBand = nullptr;
};

class TEXLBands {
public:
  // Type is btHeader, btDetail or btSummary; another code raises EEXLReportError.
  TEXLBand* Add(Integer BandType, const String& Name, const String& Range);
  TEXLGroupHeaderBand* AddGroupHeader(const String& Name, const String& Range, const String& GroupField,
                                      Integer GroupNumber, TEXLBand* LinkedBand = nullptr);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // A bad index raises EListError.
  TEXLBand* Items(Integer Index) const;
  Integer IndexOf(const TEXLBand* Band) const;
  // Frees the band; a bad index raises EListError.
  void Delete(Integer Index);

private:
  std::vector<std::unique_ptr<TEXLBand>> FItems;
};

struct TEXLPrintSettings {
  bool Print = false;
  String PrinterName;  // "" for the default printer
  Integer Copies = 1;
  bool Collate = false;
};

// Ordinals are fixed; silent callers remove 0 and 2.
enum TEXLReportOption { xoViewWorkbook = 0, xoBeepWhenBuilt = 2 };
using TEXLReportOptions = TSet<TEXLReportOption>;

// Value starts as the dictionary field's text; a handler may replace it.
using TEXLFieldValueEvent = TEvent<void(TObject* Sender, const String& FieldName, Variant& Value)>;
// The output sheet, the cell's column and row there and its template row.
using TEXLCellFormatEvent = TEvent<void(ExcelWorksheet Sheet, Integer Col, Integer Row, Integer TemplateRow)>;
// Fired once the output sheet is complete, before it is stored; the
// integers are the number of output rows and of records written. Rows
// already gone to the file (TWorksheet::WrittenRows) cannot be changed.
using TEXLAfterBuildEvent = TEvent<void(TObject* Sender, ExcelWorksheet Sheet, Integer Rows, Integer Records)>;

class TEXLReport : public TComponent {
  RTL_CLASS(TEXLReport, TComponent)
public:
  explicit TEXLReport(TComponent* AOwner);
  ~TEXLReport() override;

  // Path of the template workbook (.xls); setting it clears SheetName.
  const String& Template() const { return FTemplate; }
  void SetTemplate(const String& Path);
  // The template sheet; "" is the first one.
  const String& SheetName() const { return FSheetName; }
  void SetSheetName(const String& Name) { FSheetName = Name; }
  // The caption of the shown workbook.
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Title) { FTitle = Title; }
  // Not owned; forgotten when it is freed.
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* DataSet);
  TEXLReportOptions& Options() { return FOptions; }
  TEXLPrintSettings& PrintSettings() { return FPrintSettings; }
  TEXLDictionary& Dictionary() { return FDictionary; }
  TEXLBands& Bands() { return FBands; }
  ExcelApplication& Application() { return *FApplication; }
  // Columns (by number) that an OnAfterBuild handler auto-fits. Rows go to
  // the file as they are finished; these columns' texts are measured on the
  // way, so the fit still covers every row.
  std::vector<Integer>& AutoFitColumns() { return FAutoFitColumns; }

  TEXLFieldValueEvent OnGetFieldValue;
  TEXLCellFormatEvent OnFormatCell;
  TEXLAfterBuildEvent OnAfterBuild;

  // "" builds into a temporary file of the template's format and hands it to
  // the UI host's viewer (with xoViewWorkbook); a name builds and stores the
  // workbook there, in the format its extension names. A failed build
  // raises EEXLReportError or EWorkbookError and leaves an existing target
  // as it was.
  void Show(const String& FileName);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // Builds the workbook and stores it as FileName.
  void Build(const String& FileName);

  String FTemplate;
  String FSheetName;
  String FTitle;
  TDataSet* FDataSet = nullptr;
  TEXLReportOptions FOptions{xoViewWorkbook};
  TEXLPrintSettings FPrintSettings;
  TEXLDictionary FDictionary;
  TEXLBands FBands;
  std::vector<Integer> FAutoFitColumns;
  std::unique_ptr<ExcelApplication> FApplication;
};
