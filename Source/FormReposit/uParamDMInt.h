#pragma once
// The parameter data module of the selection library "Quenda.dll" in the
// console's folder: the service's configuration parameters in the database.
#include "Quenda/Quenda.h"
#include "rtl/Types.h"

class TOraSession;

// Loads the library at every call (it is never freed) and asks it for the
// module over Schema's parameters. Without the library or its export the
// answer is 0 and ParamDM is left as it was; nothing is shown.
Integer GetIntParamDM(IPtr<IParamDM>& ParamDM, TOraSession* Session, const String& Schema);
