#pragma once
// The maker's selection library "Quenda.dll" from the console's folder: the
// service chooser and the ticking of a client group's clients. The library
// is loaded at each call and never freed, since the items it makes live on
// in the module's lists; each procedure is looked up by name at the call.
#include "Quenda/Quenda.h"
#include "rtl/Modules.h"
#include "rtl/Types.h"

class TDataSet;
class TDBItemList;
class TOraSession;

// The library by full path in the console's folder; nil when it does not load.
HMODULE LoadQuendaLib();

// The dialogs (see Quenda/Quenda.h). A library that does not load raises,
// naming it and why; a procedure it lacks fails an assertion naming it.
bool GetServiceList1(TOraSession* Session, const String& Schema, TDBItemList* List);
void GetSelClientByGroup(TOraSession* Session, const String& Schema, TDataSet* DataSet,
                         bool Firms);
