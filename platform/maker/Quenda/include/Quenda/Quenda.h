#pragma once
// What the selection library offers its callers: the parameter data module
// over the service parameters of the database, two selection dialogs, and
// the types of the exports. Schema names cross as NUL-terminated text.
#include "rtl/Interfaces.h"
#include "rtl/Types.h"

class TDataSet;
class TDBItemList;
class TMyParam;
class TMyParams;
class TOraSession;

// Parameters and their list belong to the data module; callers never free them.
class IParamDM : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{D0191BB4-F59A-451D-9B9D-8DAB214DAF47}");
  // A parameter the database does not hold is a null one of that name.
  virtual TMyParam* ParamByName(const String& Name) = 0;
  virtual TMyParams* GetParams() = 0;

protected:
  ~IParamDM() = default;
};

namespace Quenda {
// Makes the data module over Schema's parameters read through Session (the
// default session when nil) into ParamDM; answers 1, or 0 when nothing was made.
using TGetIntParamDM = Integer (*)(IPtr<IParamDM>* ParamDM, TOraSession* Session,
                                   const char* Schema);
// Lets the user choose among Schema's services in use. On a confirmation
// List holds an item per service chosen (key 0 the service's id, the
// service's name as its name) and IsAll says whether that means every
// service (all chosen, or none); the answer is True. A cancel answers False
// and leaves List as it was. Services ticked beforehand are those of List,
// or all of them when its IsAll is set.
using TGetServiceList1 = bool (*)(TOraSession* Session, const char* Schema, TDBItemList* List);
// Lets the user choose one of Schema's client groups of firms (Firms) or of
// private persons, and ticks the rows of the group's clients that DataSet
// shows (by its fields ID and RCHECK), storing each tick on the server as
// the workstation's StoreSelect says. A cancel, or nobody choosing, changes
// nothing.
using TGetSelClientByGroup = void (*)(TOraSession* Session, const char* Schema, TDataSet* DataSet,
                                      bool Firms);
}  // namespace Quenda
