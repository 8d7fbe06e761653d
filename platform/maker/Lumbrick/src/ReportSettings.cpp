/*
 * Keeps the panel's choices in its child controls and works out modes, folders and printer from
 * them. FOffered maps the radio group's items to modes, so the two are always filled together and
 * in the same order. Each change of mode ends in ModeClick, which compares it with FLastMode and
 * fires the event only when they differ. Captions are pulled through FSources, by FillModes when
 * the items are made and by ReadTexts when the sources change.
 */
#include "Lumbrick/ReportSettings.h"

#include <algorithm>
#include <string_view>

#include "MakeChild.h"
#include "rtl/Files.h"
#include "vcl/Printers.h"

namespace {

// Numbers of the panel's texts in the sources.
enum : Integer {
  txtAutoPrint = 108,
  txtUseCurrentRecord = 111,
  txtSaveUnderNewName = 113,
  txtAtFixedAddr = 118,
  txtView = 127,
  txtSavingInFile = 128,
  txtSendingEMail = 129,
};

Integer ModeText(TReportMode Mode) {
  switch (Mode) {
    case rmPreview:
      return txtView;
    case rmSave:
      return txtSavingInFile;
    case rmEmail:
      return txtSendingEMail;
  }
  return txtView;
}

// An address as a folder name: characters a path cannot hold become "_".
String PathSafe(String Name) {
  constexpr std::string_view Unsafe = "\"*/:<>?[\\]|";
  for (char& C : Name)
    if (Unsafe.find(C) != std::string_view::npos) C = '_';
  return Name;
}

}  // namespace

// Members are made in the order the class declares them, so FDetails must stay declared before the
// boxes placed in it. FillModes comes last because it needs the group and FSources; with no
// reference named yet, the items get empty captions.
TReportSettings::TReportSettings(TComponent* AOwner)
    : TPanel(AOwner),
      FModeGroup(MakeChild<TRadioGroup>(this)),
      FCurrentRecordBox(MakeChild<TCheckBox>(this)),
      FDetails(MakeChild<TPanel>(this)),
      FNewFileNameBox(MakeChild<TCheckBox>(FDetails)),
      FAutoPrintBox(MakeChild<TCheckBox>(FDetails)),
      FCurrentAddressBox(MakeChild<TCheckBox>(FDetails)),
      FEmailBox(MakeChild<TComboBox>(FDetails)),
      FEmailFolderMenu(new TPopupMenu(this)),
      FSendRepFolderMenu(new TPopupMenu(this)),
      FSources(MakeEvent<&TReportSettings::ReadTexts>(this)) {
  FEmailFolderMenu->SetName("Mn_EmailFolder");
  FSendRepFolderMenu->SetName("Mn_SendRepFolder");
  FEmailBox->SetPopupMenu(FEmailFolderMenu);
  FModeGroup->SetOnClick(MakeEvent<&TReportSettings::ModeClick>(this));
  FillModes();
}

void TReportSettings::SetModeList(TReportModes Value) {
  if (FModeList == Value) return;
  FModeList = Value;
  FillModes();
}

void TReportSettings::FillModes() {
  // FOffered is complete before the group is touched, because RepMode uses the group's item index
  // to look into it.
  FOffered.clear();
  for (TReportMode Mode : {rmPreview, rmSave, rmEmail})
    if (FModeList.Contains(Mode)) FOffered.push_back(Mode);
  TStrings* Items = FModeGroup->Items();
  Items->Clear();
  for (TReportMode Mode : FOffered) Items->Add(FSources.Text(ModeText(Mode)));
  // The last mode keeps its choice under its new index. With save and e-mail offered, a last mode
  // of 2 is found at item 1; a last mode of 0 is not found, so item 0 is taken and RepMode becomes
  // 1.
  const Integer Kept = OfferedIndex(FLastMode);
  if (!FOffered.empty()) FModeGroup->SetItemIndex(Kept < 0 ? 0 : Kept);
  // Also when nothing is offered any more and no button clicked.
  ModeClick(FModeGroup);
}

Integer TReportSettings::RepMode() const {
  const Integer Index = FModeGroup->ItemIndex();
  return Index < 0 ? -1 : FOffered[Index];
}

void TReportSettings::SetRepMode(Integer Value) {
  const Integer Index = OfferedIndex(Value);
  if (Index >= 0) FModeGroup->SetItemIndex(Index);
}

Integer TReportSettings::OfferedIndex(Integer Mode) const {
  auto Found = std::find(FOffered.begin(), FOffered.end(), Mode);
  return Found == FOffered.end() ? -1 : static_cast<Integer>(Found - FOffered.begin());
}

void TReportSettings::ModeClick(TObject*) {
  const Integer Mode = RepMode();
  // FillModes calls this directly as well, so the same mode may arrive twice; the second time ends
  // here.
  if (Mode == FLastMode) return;
  // Stored before the event, so a handler that sets the mode again is compared with the new one.
  FLastMode = Mode;
  if (FOnChangeMode) FOnChangeMode(this);
}

void TReportSettings::SetUseCurrentRecord(bool Value) {
  if (Value == UseCurrentRecord()) return;
  FCurrentRecordBox->SetChecked(Value);
  if (FOnCurrentRecChange) FOnCurrentRecChange(this);
}

String TReportSettings::CurrentEmail() const {
  const Integer Index = EmailIndex();
  return Index < 0 ? String() : EmailList()->Strings(Index);
}

void TReportSettings::SetFldrSendRep(const String& Value) {
  // An empty folder stays empty, since a lone delimiter would name the root and FldrEmailAddr
  // tests for empty.
  FFldrSendRep = Value.empty() ? Value : IncludeTrailingPathDelimiter(Value);
}

String TReportSettings::FldrEmailAddr() const {
  const String Address = CurrentEmail();
  if (FFldrSendRep.empty() || Address.empty()) return FFldrSendRep;
  return FFldrSendRep + PathSafe(Address) + PathDelim;
}

Integer TReportSettings::PrinterIndex() const {
  // Checked on reading because the printer list can change after the index was set. With two
  // printers a stored 2 reads as -1.
  return FPrinterIndex >= 0 && FPrinterIndex < Printer().Printers().Count() ? FPrinterIndex : -1;
}

bool TReportSettings::PrintersExists() const { return Printer().Printers().Count() > 0; }

void TReportSettings::ReadTexts() {
  for (Integer I = 0; I < static_cast<Integer>(FOffered.size()); ++I)
    FModeGroup->Items()->SetStrings(I, FSources.Text(ModeText(FOffered[I])));
  FCurrentRecordBox->SetCaption(FSources.Text(txtUseCurrentRecord));
  FNewFileNameBox->SetCaption(FSources.Text(txtSaveUnderNewName));
  FAutoPrintBox->SetCaption(FSources.Text(txtAutoPrint));
  FCurrentAddressBox->SetCaption(FSources.Text(txtAtFixedAddr));
}
