#pragma once
// The e-mail job queue: for each addressee, the set of prepared report
// files waiting to be sent. Addresses are kept sorted and compared without
// regard to case (an address is written as it was first added), so the
// index of an address moves when one sorting before it comes or goes.
// One queue serves the whole process (FilesForEMail).
#include "rtl/Classes.h"
#include "uComFunctions.h"

class TFilesForEMail : public TObject {
  RTL_CLASS(TFilesForEMail, TObject)
public:
  TFilesForEMail();
  TFilesForEMail(const TFilesForEMail&) = delete;
  TFilesForEMail& operator=(const TFilesForEMail&) = delete;

  // Forgets every address; the files on disk are not touched.
  void Clear() { FAddresses.Clear(); }
  Integer GetCount() const { return FAddresses.Count(); }
  // Index must lie within 0..GetCount()-1, else EListError.
  String GetAddress(Integer Index) const { return FAddresses.Strings(Index); }
  // The address's files as comma text, in sorted order.
  String GetFilesCommaText(Integer Index) const;
  // Queues FileName for Address (an empty FileName queues only the
  // address); answers the address's index.
  Integer Add(const String& Address, const String& FileName);
  // Removes the address and its files; False for a bad index or a failure.
  bool Delete(Integer Index);

private:
  TSDF* Files(Integer Index) const { return static_cast<TSDF*>(FAddresses.Objects(Index)); }

  // Owns the file sets, one per address.
  TStringList FAddresses{true};
};

// The queue of the process, made when the module loads; nil outside.
TFilesForEMail* FilesForEMail();

// Drops every address whose files are all gone from disk; an address with
// a blank file list stays.
void DropAddressesWithoutFiles(TFilesForEMail& Queue);

// Module load and unload.
void InitializeBaseFormSettings();
void FinalizeBaseFormSettings();
