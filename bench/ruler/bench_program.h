// The clock program as the benchmarks run it: started on the headless
// backend with the virtual clock at kBenchStart, on a fresh drive C: with
// the benchmarks' 100 reminders, as a returning user (no first-time
// dialog, a help file present).
#pragma once

#include "kernel/clock.h"
#include "temp_drive.h"

inline constexpr zt::LocalDateTime kBenchStart{1996, 3, 12, 10, 30, 0, 2};

class BenchProgram {
 public:
  BenchProgram();
  ~BenchProgram();
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

 private:
  zt::test::TempDrive drive_;
};
