#pragma once
// The root of every report data module: a progress window for long data
// passes, a silent switch for its message boxes, the report period and a
// component registry over its own components; and a stopwatch.
//
//   auto* Module = Construct<TMyReportDM>(Owner);   // ... Free(Module);
//
// Construction: the stored components of every class (OnCreate among them
// with the old creation order), Silent off, progress on, the registry, then
// InitReport of the most derived class. Each InitReport override calls the
// inherited one first.
#include <cstdint>
#include <memory>

#include "Vorteline/Vorteline.h"
#include "rtl/DateTime.h"
#include "uScrollComponents.h"
#include "vcl/DataModule.h"

class TQRVBaseDM : public TDataModule {
  RTL_CLASS(TQRVBaseDM, TDataModule)
public:
  explicit TQRVBaseDM(TComponent* AOwner);
  ~TQRVBaseDM() override;

  // Runs once, at the end of construction.
  virtual void InitReport() {}
  // Frees what InitReport made; overrides call the inherited one last.
  virtual void DoneReport() {}
  virtual void SetPeriod(TDateTime ABegin, TDateTime AEnd);

  // Each does nothing (or answers True) while progress is off. A False
  // answer means the user cancelled: free the window, then RaiseUserBreak.
  void CreateProgress(const String& Text, Integer Max);
  bool ResetProgress(const String& Text, Integer Max);
  void SetProgressText(const String& Text);
  bool ProgressStep(const String& Text);
  void FreeProgress();
  [[noreturn]] void RaiseUserBreak();

  // The common message boxes, unless silent.
  void ShowMessageBox(const String& Text, const String& Caption, Byte Kind) const;
  void ShowMessageKind(const String& Text, Byte Kind) const;

  bool ShowProgress() const { return FShowProgress; }
  void SetShowProgress(bool Value) { FShowProgress = Value; }
  bool Silent() const { return FSilent; }
  void SetSilent(bool Value) { FSilent = Value; }
  TDateTime DateFrom() const { return FDateFrom; }
  TDateTime DateTo() const { return FDateTo; }
  TScrollComponentList* ScrollList() const { return FScrollList.get(); }

protected:
  void CreateModule() override;
  void DestroyModule() override;

private:
  void CheckProgress(const char* Message) const;

  IPtr<IProgress_001> FIProgress;
  bool FShowProgress = false;
  bool FSilent = false;
  TDateTime FDateFrom = 0;
  TDateTime FDateTo = 0;
  std::unique_ptr<TScrollComponentList> FScrollList;
};

// "minutes:seconds:milliseconds", the milliseconds with three digits.
String FormatMs(uint32_t Ms);

// A stopwatch over the system tick count. Spans are taken modulo 2^32, so a
// wrap of the tick count between start and stop does not matter.
class TTickInfo {
public:
  virtual ~TTickInfo() = default;
  // The system tick count in milliseconds.
  virtual uint32_t GetTick() const;
  void Start();
  void Stop();
  // Up to now while running, else from start to stop.
  uint32_t Elapsed() const;
  String ElapsedText() const { return FormatMs(Elapsed()); }

  uint32_t StartTick = 0;
  uint32_t StopTick = 0;
  bool Running = false;
};
