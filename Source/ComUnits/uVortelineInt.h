#pragma once
// The maker's dialog library "Vorteline.dll" from the console's folder:
// grid dialogs, marking of all rows, the file list, the progress window and
// e-mail sending. It is loaded at the first call, so the module works where
// it is missing until a dialog is asked for, and every procedure is looked
// up by name at each call.
#include <cstddef>
#include <cstdint>

#include "Vorteline/Vorteline.h"
#include "rtl/AnsiString.h"
#include "rtl/Events.h"
#include "rtl/Object.h"
#include "rtl/Types.h"

class IDBGrid;
class TDataSet;
class TStrings;

// The records through which e-mail settings cross into the library by
// address. Texts are references to shared runtime strings, empty when nil.
struct TSMTPConnectInfo {
  AnsiString Host;
  Integer Port;
  bool NeedLogin;
  // Both empty when NeedLogin is False.
  AnsiString UserName;
  AnsiString Password;
  AnsiString AgentName;
};

struct TEMailMessageComInfo {
  AnsiString Charset;
  AnsiString FromAddress;
  AnsiString FromName;
  AnsiString Organization;
  bool Reserved;
};

struct TEMailMessageToInfo {
  AnsiString ToAddress;
  AnsiString CopyAddress;
  AnsiString Reserved;
  AnsiString Subject;
  AnsiString Body;
};

// The library reads the records byte for byte: 4-byte references on a 32-bit build.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(TSMTPConnectInfo) == 24 && offsetof(TSMTPConnectInfo, NeedLogin) == 8 &&
              offsetof(TSMTPConnectInfo, UserName) == 12 &&
              offsetof(TSMTPConnectInfo, AgentName) == 20);
static_assert(sizeof(TEMailMessageComInfo) == 20 &&
              offsetof(TEMailMessageComInfo, Reserved) == 16);
static_assert(sizeof(TEMailMessageToInfo) == 20 && offsetof(TEMailMessageToInfo, Body) == 16);
#endif

// The object of a string-list entry, so the list carries a second text per entry.
class TStringObject : public TObject {
  RTL_CLASS(TStringObject, TObject)
public:
  explicit TStringObject(const String& S) : Value(S) {}
  String Value;
};

// The code of a set of the field rights 0..3 that the library reads from a
// field's Tag: 0 for an empty set or one holding 0, else $F8 with the low
// bits naming rights 1 to 3. Bit N of Rights is right N.
Word EncodeFieldRights(Byte Rights);

// Loads the library once. Raises when the file is missing or does not load;
// a failed load is tried again at the next call.
void LoadLib();

// The dialogs. A procedure the library lacks fails an assertion naming it
// and is not called; exceptions raised inside the library pass unchanged.
void _SortDBGridB(TDataSet* DataSet, const String& Caption);
void _FindByDBGridExB(TDataSet* DataSet, const String& Caption, Integer& FieldIndex);
void _FilterByDBGridD(Integer& State, IDBGrid* Grid, const String& Caption);
void GridReport(TDataSet* DataSet, TDataSet* DetailDataSet, const String& MasterCaption,
                const String& DetailCaption, const String& Title);
void RunSelectGrid(IDBGrid* Grid, Byte Mode, const String& CheckField, bool Flag);
void RunMySelect(TDataSet* DataSet, Byte Mode, TRCheckEvent OnRun, TRCheckEvent OnBefore,
                 const String& CheckField, bool Flag);
// E-mail through the library (see Vorteline/Vorteline.h for what the
// records must hold). The folder dialog asks for the recipients and sends
// Folder's files; Mode 1 when Folder is the e-mail address folder, 0 when
// it is the send folder.
void _DlgSendingFilesByEMail_A(const String& Folder, Byte Mode, TSMTPConnectInfo* SMTP,
                               TEMailMessageComInfo* Common, TEMailMessageToInfo* Recipient,
                               bool ToPack, bool RecyClear);
// Jobs and Copies: addressee -> TStringObject with the comma list of files.
// Afterwards each job's Value is empty when its message was delivered, else
// the reason it was not.
void _RunMailSenderEx(TStrings* Jobs, TSMTPConnectInfo* SMTP, TEMailMessageComInfo* Common,
                      TEMailMessageToInfo* Recipient, const String& ZipName, TStrings* Copies);

void ShowFileList1(TStrings* List, const String& Caption);
// Replaces what Progress held with a new progress window.
void GetIProgressEx(IPtr<IProgress_001>& Progress, const String& Caption, const String& Text,
                    Integer Max, Integer Kind);

// Module unload: frees the library when it was loaded.
void FinalizeVortelineInt();
