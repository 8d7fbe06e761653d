#pragma once
// What one measured run of the coupon-report bench gives back: the time of
// each phase, the peak memory above the run's starting point and the size
// of what was written. Each run goes in a child process of its own, so one
// run's freed memory never hides another's peak.
#include <functional>
#include <string>
#include <vector>

struct TPhase {
  std::string Name;
  double Seconds = 0;
  long long PeakBytes = 0;  // the run's peak so far, at the end of the phase
};

struct TRunFigures {
  std::vector<TPhase> Phases;
  long long PeakBytes = 0;  // resident memory above the start of the run
  long long ProcessPeakBytes = 0;  // the process's own peak, all it had before the run included
  long long Rows = 0;       // coupon rows written
  long long CellBytes = 0;  // texts in UTF-8 plus 8 bytes per number written
  long long FileBytes = 0;
  std::string Error;        // empty when the run succeeded

  double TotalSeconds() const;
};

// Times the phases of one run: Phase("name") closes the previous phase.
// Inside MeasureInChild it also notes the peak memory at each phase's end.
class TPhaseClock {
public:
  explicit TPhaseClock(TRunFigures& Figures);
  void Phase(const std::string& Name);
  void Stop();

private:
  TRunFigures& FFigures;
  std::string FName;
  double FStart = 0;
};

// Runs Body in a child process and collects its figures; an exception in
// Body comes back as Error.
TRunFigures MeasureInChild(const std::function<void(TRunFigures&)>& Body);
