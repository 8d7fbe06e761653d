#pragma once
// The report-settings panel: how reports are put out (shown, saved to
// files, or saved and queued for e-mail), for which records and addresses,
// into which folders, and whether they are printed. The change events fire
// only when a value really changes, never on a write of the same value.
#include <vector>

#include "Lumbrick/QRVSources.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

// The output modes; the number of each is the panel's RepMode.
enum TReportMode { rmPreview, rmSave, rmEmail };
using TReportModes = TSet<TReportMode>;

class TReportSettings : public TPanel {
  RTL_PUBLISHED_CLASS(TReportSettings, TPanel,
                      ObjectProperty<&TReportSettings::SourceReference,
                                     &TReportSettings::SetSourceReference>("SourceReference"))
public:
  explicit TReportSettings(TComponent* AOwner);

  // The modes offered, all three at first. When the chosen mode is no longer
  // offered, the first offered one is chosen (none: RepMode -1).
  TReportModes ModeList() const { return FModeList; }
  void SetModeList(TReportModes Value);
  // The chosen mode's number, -1 when none is offered. A mode that is not
  // offered is not taken.
  Integer RepMode() const;
  void SetRepMode(Integer Value);
  bool ByEmailMode() const { return RepMode() == rmEmail; }
  const TNotifyEvent& OnChangeMode() const { return FOnChangeMode; }
  void SetOnChangeMode(TNotifyEvent Value) { FOnChangeMode = Value; }

  // Reports on the current record only, instead of the ticked ones.
  bool UseCurrentRecord() const { return FCurrentRecordBox->Checked(); }
  void SetUseCurrentRecord(bool Value);
  const TNotifyEvent& OnCurrentRecChange() const { return FOnCurrentRecChange; }
  void SetOnCurrentRecChange(TNotifyEvent Value) { FOnCurrentRecChange = Value; }
  // Whether the current-record choice is offered at all.
  bool CurrentRecordVisible() const { return FCurrentRecordBox->Visible(); }
  void SetCurrentRecordVisible(bool Value) { FCurrentRecordBox->SetVisible(Value); }

  // One fixed address, the chosen one of EmailList, instead of the records'.
  bool UseCurrentAddress() const { return FCurrentAddressBox->Checked(); }
  void SetUseCurrentAddress(bool Value) { FCurrentAddressBox->SetChecked(Value); }
  TStrings* EmailList() const { return FEmailBox->Items(); }
  // -1 (no address chosen) at first and for anything out of range.
  Integer EmailIndex() const { return FEmailBox->ItemIndex(); }
  void SetEmailIndex(Integer Value) { FEmailBox->SetItemIndex(Value); }
  // The chosen address; empty when none is chosen.
  String CurrentEmail() const;

  // Only the mode choice is shown; the details are hidden.
  bool ShortStyle() const { return !FDetails->Visible(); }
  void SetShortStyle(bool Value) { FDetails->SetVisible(!Value); }

  const String& FldrSavingRep() const { return FFldrSavingRep; }
  void SetFldrSavingRep(const String& Value) { FFldrSavingRep = Value; }
  // Ends with the path delimiter, so names can be appended to it; empty
  // while no folder is set.
  const String& FldrSendRep() const { return FFldrSendRep; }
  void SetFldrSendRep(const String& Value);
  // The send folder's sub-folder of the chosen address (made safe for a
  // path), ending with the delimiter; the send folder itself without an
  // address.
  String FldrEmailAddr() const;
  // Saving never overwrites: a file that exists gets a new name.
  bool IsNewFileName() const { return FNewFileNameBox->Checked(); }
  void SetIsNewFileName(bool Value) { FNewFileNameBox->SetChecked(Value); }

  bool AutoPrint() const { return FAutoPrintBox->Checked(); }
  void SetAutoPrint(bool Value) { FAutoPrintBox->SetChecked(Value); }
  // At least 1.
  Integer Copies() const { return FCopies; }
  void SetCopies(Integer Value) { FCopies = Value < 1 ? 1 : Value; }
  // An index of the platform's printer list, -1 for the default printer;
  // anything else, also an index the list no longer has, reads as -1.
  Integer PrinterIndex() const;
  void SetPrinterIndex(Integer Value) { FPrinterIndex = Value; }
  bool PrintersExists() const;

  // Owned by the panel; a form adds its items to them and chains their
  // OnPopup handlers.
  TPopupMenu* Mn_EmailFolder() const { return FEmailFolderMenu; }
  TPopupMenu* Mn_SendRepFolder() const { return FSendRepFolderMenu; }

  // Where the panel's captions come from.
  TQRVSourcesReference* SourceReference() const { return FSources.Reference(); }
  void SetSourceReference(TQRVSourcesReference* Value) { FSources.SetReference(Value); }

private:
  void ReadTexts();
  void FillModes();
  // The group's item of Mode; -1 when it is not offered.
  Integer OfferedIndex(Integer Mode) const;
  void ModeClick(TObject* Sender);

  TReportModes FModeList{rmPreview, rmSave, rmEmail};
  // The offered modes in the order of the group's items.
  std::vector<TReportMode> FOffered;
  Integer FLastMode = rmPreview;
  TNotifyEvent FOnChangeMode;
  TNotifyEvent FOnCurrentRecChange;
  String FFldrSavingRep;
  String FFldrSendRep;
  Integer FCopies = 1;
  Integer FPrinterIndex = -1;

  TRadioGroup* FModeGroup;
  TCheckBox* FCurrentRecordBox;
  TPanel* FDetails;
  TCheckBox* FNewFileNameBox;
  TCheckBox* FAutoPrintBox;
  TCheckBox* FCurrentAddressBox;
  TComboBox* FEmailBox;
  TPopupMenu* FEmailFolderMenu;
  TPopupMenu* FSendRepFolderMenu;
  TQRVSourceLink FSources;
};
