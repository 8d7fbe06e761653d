#include "uBaseFormSettings.h"


#include "rtl/Strings.h"
#include "uLongPathFiles.h"

namespace {
TFilesForEMail* Queue = nullptr;

bool AnyFileExists(const String& CommaText) {
  TStringList Names;
  Names.SetCommaText(CommaText);
  for (Integer I = 0; I < Names.Count(); ++I)
    if (LongFileExists(Names.Strings(I))) return true;
  return false;
}
}  // namespace

TFilesForEMail::TFilesForEMail() {
  FAddresses.SetSorted(true);
  FAddresses.SetDuplicates(dupIgnore);
}

String TFilesForEMail::GetFilesCommaText(Integer Index) const {
  return Files(Index)->GetCommaText();
}

Integer TFilesForEMail::Add(const String& Address, const String& FileName) {
  const Integer Index = FAddresses.Add(Address);
  if (TSDF* Set = Files(Index)) {
    Set->Add(FileName);
  } else {
    FAddresses.SetObjects(Index, new TSDF(FileName));
  }
  return Index;
}

bool TFilesForEMail::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) return false;
  try {
    FAddresses.Delete(Index);
    return true;
  } catch (...) {
    return false;
  }
}

TFilesForEMail* FilesForEMail() { return Queue; }

void DropAddressesWithoutFiles(TFilesForEMail& Queue) {
  Integer I = 0;
  while (I < Queue.GetCount()) {
    const String Files = Queue.GetFilesCommaText(I);
    if (Trim(Files).empty() || AnyFileExists(Files))
      ++I;
    else
      Queue.Delete(I);
  }
}

void InitializeBaseFormSettings() { Queue = new TFilesForEMail; }

void FinalizeBaseFormSettings() {
  delete Queue;
  Queue = nullptr;
}
