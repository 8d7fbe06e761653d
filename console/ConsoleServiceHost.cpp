#include "ConsoleServiceHost.h"

Integer TConsoleServiceHost::NotifyService(TObject* Sender, const char* ServiceGUID, Integer Code) {
  FNotices.push_back({Sender, ServiceGUID ? ServiceGUID : "", Code});
  return FAnswer;
}
