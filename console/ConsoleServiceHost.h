#pragma once
// The console's host object, handed to every service form it opens. It
// answers a form's notice with the result set for it (0, done, unless told
// otherwise) and keeps every notice it got.
#include <vector>

#include "ServiceHost.h"

class TConsoleServiceHost : public TServiceHost {
  RTL_CLASS(TConsoleServiceHost, TServiceHost)
public:
  struct TNotice {
    TObject* Sender;
    String ServiceGUID;
    Integer Code;
  };

  Integer NotifyService(TObject* Sender, const char* ServiceGUID, Integer Code) override;

  // The result of the notices to come: 0 done, 1 loading error, 3 not
  // found, anything else an unknown error.
  Integer Answer() const { return FAnswer; }
  void SetAnswer(Integer Value) { FAnswer = Value; }
  // The notices in the order they came; a nil text is kept as "".
  const std::vector<TNotice>& Notices() const { return FNotices; }

private:
  Integer FAnswer = 0;
  std::vector<TNotice> FNotices;
};
