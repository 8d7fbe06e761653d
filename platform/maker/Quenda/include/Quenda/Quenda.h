#pragma once
// What the selection library offers its callers: the parameter data module
// over the service parameters of the database, and the type of the export
// that makes it.
#include "rtl/Interfaces.h"
#include "rtl/Types.h"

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
}  // namespace Quenda
