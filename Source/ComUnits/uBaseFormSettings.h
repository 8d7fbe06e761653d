#pragma once
// The e-mail job queue: for each addressee, the set of prepared report
// files waiting to be sent. Addresses are kept sorted and compared without
// regard to case (an address is written as it was first added), so the
// index of an address moves when one sorting before it comes or goes.
// One queue serves the whole process (FilesForEMail).
//
// The grid watcher shows a small button in a data grid's bottom-right
// corner while the grid's query is filtered on the server; pressing it
// runs the form's filter command again.
#include <memory>

#include "DBGridInterface.h"
#include "rtl/Classes.h"
#include "uComFunctions.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"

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

// Watches one grid of a data form through its adapter: every data set the
// grid shows gets AfterOpen and AfterClose hooks (the previous one gets its
// own handlers back), and the button shows after an open of a query with a
// server-side filter and hides on every close. The form's filter command is
// its action named "pFilter", when it has one.
class TDBGridOfQuery : public TObject {
  RTL_CLASS(TDBGridOfQuery, TObject)
public:
  // Takes over the adapter's data-set-change handler; neither may be nil.
  TDBGridOfQuery(TCustomForm* AOwner, IDBGrid* AGrid);
  // Gives the adapter and the watched data set their handlers back.
  ~TDBGridOfQuery() override;
  TDBGridOfQuery(const TDBGridOfQuery&) = delete;
  TDBGridOfQuery& operator=(const TDBGridOfQuery&) = delete;

  // Shows the button when HasSQLFilter, else hides it.
  void UpdateButton();
  // The watched data set is an Oracle query with a server-side filter
  // condition other than the neutral one.
  bool HasSQLFilter() const;

  static constexpr Integer ButtonSize = 24;

private:
  String GetButtonName() const;
  void CreateButton();
  // nil when it is gone (with the grid it was placed on).
  TSpeedButton* FindButton() const;
  TCustomAction* FilterAction() const;
  void ShowButton();
  void HideButton();
  void ButtonClick(TObject* Sender);
  void DataSetAfterOpen(TDataSet* DataSet);
  void DataSetAfterClose(TDataSet* DataSet);
  void DataSetChanged(IDBGrid* Grid, TDataSet* NewDataSet);
  void UnhookDataSet();

  std::unique_ptr<TComponent> FButtonOwner;
  TCustomForm* FOwner;
  TDataSet* FDataSet = nullptr;
  IPtr<IDBGrid> FGrid;
  TDataSetNotifyEvent FOldAfterOpen;
  TDataSetNotifyEvent FOldAfterClose;
  TDBGridDataSetChangeEvent FOldDataSetChange;
};

// Module load and unload.
void InitializeBaseFormSettings();
void FinalizeBaseFormSettings();
