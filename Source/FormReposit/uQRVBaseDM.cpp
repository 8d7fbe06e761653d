/*
 * Gives report modules their progress window, message boxes and period, and measures elapsed time.
 * With progress on, CreateProgress has to come before the reset, text and step calls, which all
 * work on the one interface it obtains; FreeProgress or the module's teardown lets it go. The
 * stopwatch stands apart and shares no state with the module.
 */
#include "uQRVBaseDM.h"

#include <chrono>

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Format.h"
#include "uComFunctions.h"
#include "uVortelineInt.h"

TQRVBaseDM::TQRVBaseDM(TComponent* AOwner) : TDataModule(AOwner) {}

TQRVBaseDM::~TQRVBaseDM() = default;

void TQRVBaseDM::CreateModule() {
  TDataModule::CreateModule();
  FSilent = false;
  SetShowProgress(true);
  FScrollList = std::make_unique<TScrollComponentList>(this);
  InitReport();
}

void TQRVBaseDM::DestroyModule() {
  FIProgress = nullptr;
  TDataModule::DestroyModule();
}

void TQRVBaseDM::SetPeriod(TDateTime ABegin, TDateTime AEnd) {
  FDateFrom = ABegin;
  FDateTo = AEnd;
}

void TQRVBaseDM::CreateProgress(const String& Text, Integer Max) {
  if (!FShowProgress) return;
  GetIProgressEx(FIProgress, TranslateAplText(rstrLoading), Text, Max, 5);
}

void TQRVBaseDM::CheckProgress(const char* Message) const { Assert(FIProgress, Message); }

bool TQRVBaseDM::ResetProgress(const String& Text, Integer Max) {
  if (!FShowProgress) return true;
  // Turning progress on after CreateProgress was skipped ends in this assertion, since no window
  // was obtained while it was off.
  CheckProgress("TQRVBaseDM: FIProgress is not created");
  return FIProgress->Reset(Text.c_str(), Max);
}

void TQRVBaseDM::SetProgressText(const String& Text) {
  if (!FShowProgress) return;
  CheckProgress("TQRVBaseDM: FIProgress is not created");
  FIProgress->SetText(Text.c_str());
}

bool TQRVBaseDM::ProgressStep(const String& Text) {
  if (!FShowProgress) return true;
  CheckProgress("TQRVBaseDM: FIProgresss is not created");
  return FIProgress->Step(Text.c_str());
}

void TQRVBaseDM::FreeProgress() { FIProgress = nullptr; }

// The leading :: picks the global function; without it the method would call itself.
void TQRVBaseDM::RaiseUserBreak() { ::RaiseUserBreak(); }

void TQRVBaseDM::ShowMessageBox(const String& Text, const String& Caption, Byte Kind) const {
  if (!FSilent) ::ShowMessageBox(Text, Caption, Kind);
}

void TQRVBaseDM::ShowMessageKind(const String& Text, Byte Kind) const {
  if (!FSilent) ::ShowMessageKind(Text, Kind);
}

String FormatMs(uint32_t Ms) {
  // For example, 125042 ms leaves a rest of 5042 after 2 whole minutes and gives "2:5:042";
  // minutes and seconds are not padded.
  uint32_t Rest = Ms % 60000;
  return Format("%d:%d:%.3d", {Ms / 60000, Rest / 1000, Rest % 1000});
}

uint32_t TTickInfo::GetTick() const {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TTickInfo::Start() {
  Running = true;
  StartTick = GetTick();
}

void TTickInfo::Stop() {
  StopTick = GetTick();
  Running = false;
}

// Unsigned subtraction carries over a wrap: a start at 4294967290 and a stop at 10 give 16.
uint32_t TTickInfo::Elapsed() const { return (Running ? GetTick() : StopTick) - StartTick; }
