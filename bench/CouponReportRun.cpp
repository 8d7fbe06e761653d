/*
 * Runs a body of work in a forked child and carries its measurements back as text through a pipe.
 * The child resets its memory peak, notes its resident size in RunStartKb, runs the body and sends
 * the figures; the parent reads to the end, waits for the child and parses. TPhaseClock, used
 * inside the body, reads the same RunStartKb. Serialize and Parse must agree on the keys and the
 * order of values.
 */
#include "CouponReportRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Resident memory when the measured run began; -1 outside a measured run.
long long RunStartKb = -1;

// The steady clock ignores changes of the system time; only differences between two readings mean
// anything.
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The number parse skips the blanks after the colon and stops at the unit: "VmRSS:   5120 kB"
// gives 5120.
long long StatusKb(const char* Key) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind(Key, 0) == 0) return std::stoll(Line.substr(Line.find(':') + 1));
  throw std::runtime_error(std::string("no ") + Key + " in /proc/self/status");
}

// Sets the peak resident size back to the current one.
void ResetPeak() {
  std::ofstream ClearRefs("/proc/self/clear_refs");
  ClearRefs << "5";
  if (!ClearRefs) throw std::runtime_error("cannot reset the peak memory (/proc/self/clear_refs)");
}

// One line per fact; phase names hold no blanks.
std::string Serialize(const TRunFigures& F) {
  std::ostringstream Out;
  for (const TPhase& P : F.Phases) Out << "phase " << P.Name << " " << P.Seconds << " " << P.PeakBytes << "\n";
  Out << "peak " << F.PeakBytes << "\nprocess " << F.ProcessPeakBytes << "\nrows " << F.Rows << "\ncells "
      << F.CellBytes << "\nfile " << F.FileBytes
      << "\n";
  // A line break would end the message early and leave the rest to be read as keys.
  std::string Error = F.Error;
  for (char& C : Error)
    if (C == '\n' || C == '\r') C = ' ';
  if (!Error.empty()) Out << "error " << Error << "\n";
  return Out.str();
}

TRunFigures Parse(const std::string& Text) {
  TRunFigures F;
  std::istringstream In(Text);
  std::string Key;
  while (In >> Key) {
    if (Key == "phase") {
      TPhase P;
      In >> P.Name >> P.Seconds >> P.PeakBytes;
      F.Phases.push_back(P);
    } else if (Key == "peak") In >> F.PeakBytes;
    else if (Key == "process") In >> F.ProcessPeakBytes;
    else if (Key == "rows") In >> F.Rows;
    else if (Key == "cells") In >> F.CellBytes;
    else if (Key == "file") In >> F.FileBytes;
    else if (Key == "error") {
      std::getline(In, F.Error);
      // The line read starts with the blank that followed the key.
      F.Error.erase(0, F.Error.find_first_not_of(' '));
    }
  }
  return F;
}

}  // namespace

double TRunFigures::TotalSeconds() const {
  double Total = 0;
  for (const TPhase& P : Phases) Total += P.Seconds;
  return Total;
}

TPhaseClock::TPhaseClock(TRunFigures& Figures) : FFigures(Figures) {}

void TPhaseClock::Phase(const std::string& Name) {
  Stop();
  FName = Name;
  FStart = NowSeconds();
}

// Without an open phase this adds nothing, so a second call is harmless.
void TPhaseClock::Stop() {
  if (!FName.empty()) {
    // The peak never falls from one phase to the next. A start of 10000 kB and a peak of 12000 kB
    // give 2000 * 1024 = 2048000 bytes.
    long long Peak = RunStartKb < 0 ? 0 : (StatusKb("VmHWM") - RunStartKb) * 1024;
    FFigures.Phases.push_back({FName, NowSeconds() - FStart, Peak});
  }
  FName.clear();
}

TRunFigures MeasureInChild(const std::function<void(TRunFigures&)>& Body) {
  int Pipe[2];
  if (pipe(Pipe) != 0) throw std::runtime_error("pipe failed");
  // Output still buffered here would be copied into the child and printed twice.
  std::fflush(nullptr);
  pid_t Child = fork();
  if (Child < 0) throw std::runtime_error("fork failed");
  if (Child == 0) {
    close(Pipe[0]);
    TRunFigures Figures;
    try {
      ResetPeak();
      RunStartKb = StatusKb("VmRSS");
      Body(Figures);
      Figures.ProcessPeakBytes = StatusKb("VmHWM") * 1024;
      Figures.PeakBytes = Figures.ProcessPeakBytes - RunStartKb * 1024;
    } catch (const std::exception& E) {
      Figures.Error = E.what();
    } catch (...) {
      Figures.Error = "unknown exception";
    }
    std::string Text = Serialize(Figures);
    for (std::size_t Done = 0; Done < Text.size();) {
      // A write may take only part of the text, so the next one goes on from Done.
      ssize_t N = write(Pipe[1], Text.data() + Done, Text.size() - Done);
      if (N <= 0) break;
      Done += std::size_t(N);
    }
    close(Pipe[1]);
    // _exit skips the exit handlers and static destructors inherited from the parent, and stdio's
    // flush with them, so the flush is made here.
    std::fflush(nullptr);
    _exit(0);
  }
  // While the parent holds its own write end, read would never see the end of the pipe.
  close(Pipe[1]);
  std::string Text;
  char Buffer[4096];
  // Reading comes before waitpid: a child whose text filled the pipe would otherwise block while
  // the parent waited for it.
  for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Text.append(Buffer, std::size_t(N));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Child, &Status, 0);
  TRunFigures Figures = Parse(Text);
  // A child that gets as far as sending writes at least the "peak" line, so no text means it ended
  // earlier.
  if (Text.empty()) Figures.Error = "the measured run died (status " + std::to_string(Status) + ")";
  return Figures;
}
