#pragma once
// What a service form and the console that opens it know of each other: the
// console's host object and the host form interface of every service form.
#include "rtl/Interfaces.h"
#include "rtl/Object.h"
#include "rtl/Types.h"

class TOraSession;

// The console's host object handed to a service form; the module calls only
// NotifyService, its first virtual method.
class TServiceHost : public TObject {
  RTL_CLASS(TServiceHost, TObject)
public:
  // 0 done; 1 loading error; 3 not found; any other value an unknown error.
  virtual Integer NotifyService(TObject* Sender, const char* ServiceGUID, Integer Code) = 0;
};

// The host form interface of every service form; only the console calls it.
class IServiceForm : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{E025F012-3FB5-11D6-B378-008048B74763}");
  virtual void SetSession(TOraSession* ASession) = 0;
  virtual void FindInGrid() = 0;
  virtual void SortGrid() = 0;
  virtual void ReportGrid() = 0;
  virtual void FilterGrid() = 0;
  virtual void RefreshData() = 0;
  virtual void SetShema(const String& AShema) = 0;
};
