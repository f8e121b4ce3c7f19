/*
 * Checks that a task requested twice before an idle moment runs once, and that one requested by a
 * running task waits for the following RunIdleTasks call.
 */
#include "kernel/idle.h"

#include <gtest/gtest.h>

namespace {

int runs = 0;
void CountRun() {
  ++runs;
}
void AskAgainFromTask() {
  zt::RunWhenIdle(CountRun);
}

TEST(IdleTasks, RunOncePerRequestAndNotTwiceWhenAskedTwice) {
  runs = 0;
  zt::RunWhenIdle(CountRun);
  zt::RunWhenIdle(CountRun);
  zt::RunIdleTasks();
  EXPECT_EQ(runs, 1);
  zt::RunIdleTasks();
  EXPECT_EQ(runs, 1);
}

TEST(IdleTasks, TaskAskedForByATaskWaitsForTheNextIdleMoment) {
  runs = 0;
  zt::RunWhenIdle(AskAgainFromTask);
  zt::RunIdleTasks();
  EXPECT_EQ(runs, 0);
  zt::RunIdleTasks();
  EXPECT_EQ(runs, 1);
}

}  // namespace
