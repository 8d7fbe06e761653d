#pragma once
// What the dialog library offers its callers: the progress window's
// interface and the types of the procedures it exports. Texts cross as
// NUL-terminated characters, nil for the empty text.
#include "rtl/Events.h"
#include "rtl/Interfaces.h"
#include "rtl/Types.h"

class IDBGrid;
class TDataSet;
class TStrings;
struct TSMTPConnectInfo;
struct TEMailMessageComInfo;
struct TEMailMessageToInfo;

class IProgress_001 : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{15853CE5-EB9D-4B40-B83D-FBDA50F31795}");
  virtual void SetText(const char* Text) = 0;
  // Restart with a new text and maximum; False when the user cancelled.
  virtual bool Reset(const char* Text, Integer Max) = 0;
  // Show the text and advance by one; False when the user cancelled.
  virtual bool Step(const char* Text) = 0;

protected:
  ~IProgress_001() = default;
};

// What the library runs, instead of marking rows itself, for a whole-set
// operation: the data set and the operation code (0 mark all, 1 unmark all,
// 3 invert).
using TRCheckEvent = TEvent<void(TDataSet* DataSet, Byte Mode)>;

namespace Vorteline {
// Shows the lines of List in a window with that caption.
using TShowFileList1 = void (*)(TStrings* List, const char* Caption);
// Opens a progress window into Progress, releasing what it held before.
using TGetIProgressEx = void (*)(IPtr<IProgress_001>* Progress, const char* Caption,
                                 const char* Text, Integer Max, Integer Kind);

// The grid dialogs. Mode is an operation code as for TRCheckEvent; with
// Flag set the data set is left on the row that was current. A field's Tag,
// when it holds a rights code (EncodeFieldRights of the module), says what
// the dialogs may do with it: 1 sort, 2 find and filter, 3 show in a report.
//
// Sorts the Oracle query by a field the user chooses.
using T_SortDBGridB = void (*)(TDataSet* DataSet, const char* Caption);
// Moves to the first row whose chosen field holds the text the user types;
// FieldIndex: in, the field to propose; out, the field chosen.
using T_FindByDBGridExB = void (*)(TDataSet* DataSet, const char* Caption, Integer* FieldIndex);
// Filters the grid's data set by a column's value, or takes that filter
// off. State: in, 1 when a filter of this dialog is in force, 0 when not, 2
// when the caller does not know; out, 1 when one is in force, else 0 (left
// as it was when the user cancels).
using T_FilterByDBGridD = void (*)(Integer* State, IDBGrid* Grid, const char* Caption);
// Shows the rows of the data set (and under each, its detail rows) as a report.
using TGridReport = void (*)(TDataSet* DataSet, TDataSet* DetailDataSet, const char* MasterCaption,
                             const char* DetailCaption, const char* Title);
// Marks, unmarks or inverts the CheckField of every row through the grid.
using TRunSelectGrid = void (*)(IDBGrid* Grid, Byte Mode, const char* CheckField, bool Flag);
// Runs OnBefore, then OnRun, each when assigned, for the whole data set.
using TRunMySelect = void (*)(TDataSet* DataSet, Byte Mode, TRCheckEvent OnRun,
                              TRCheckEvent OnBefore, const char* CheckField, bool Flag);

// E-mail. The records give the server and login (SMTP), the character set
// and sender (Common), the copy address, subject and body (Recipient); they
// must hold what can go into a message: the sender and copy one address
// each (the copy may be empty), header texts on one line, the server a host
// name, Port 0 for the standard port, a character set the converter knows
// (empty for UTF-8). The texts are converted to that set. A login is made
// when NeedLogin; TLS is used when the server offers it, and then its
// certificate must verify. The password is
// read from the record while sending and kept nowhere else.
//
// Sends each job as one message to its addressee: Jobs' entry text is the
// address, its object a TStringObject whose Value is the comma list of the
// job's files, which go into one archive written at ZipName, attached under
// that file's name and removed after the send. An address must be one
// address: CR, LF, blanks, "," or ";" refuse the job before anything is
// sent. On return every job's Value holds its result: empty when the
// server took the message, else the reason it was not sent (the address or
// a setting refused, a file that cannot be read, what the server answered,
// the server not reached). Copies (the caller's mail copies, addressee ->
// TStringObject) are neither read nor changed.
using T_RunMailSenderEx = void (*)(TStrings* Jobs, TSMTPConnectInfo* SMTP,
                                   TEMailMessageComInfo* Common, TEMailMessageToInfo* Recipient,
                                   const char* ZipName, TStrings* Copies);
// The folder dialog: sends every file under Folder, its sub-folders
// included, to the addresses the user gives (one message each), after the
// user confirms; the question defaults to No. Proposes Recipient's
// ToAddress, or with Mode 1 (Folder is one addressee's folder) the
// folder's name when that is an address. With
// ToPack the files go in one "Reports.zip" keeping their paths below
// Folder, else each is attached under its own name. With RecyClear the
// files sent are deleted once every address received them. Ends by showing
// each address's result.
using T_DlgSendingFilesByEMail_A = void (*)(const char* Folder, Byte Mode, TSMTPConnectInfo* SMTP,
                                            TEMailMessageComInfo* Common,
                                            TEMailMessageToInfo* Recipient, bool ToPack,
                                            bool RecyClear);
}  // namespace Vorteline
