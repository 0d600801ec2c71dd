// A long run keeps its memory: the debug log history keeps only its latest lines while its
// counts keep counting (replays read the counts).
#include <gtest/gtest.h>

#include "support/GameTest.h"

namespace bh {
namespace {

using LogHistoryTest = testing::GameTest;

TEST_F(LogHistoryTest, TheLogHistoryKeepsItsLatestLinesAndCountsThemAll) {
  Log& log = engine->log();
  log.endCapture();
  log.setQuiet(true);
  for (int i = 0; i < 3000; ++i) log.write(i % 3 ? "coin" : "jump");
  log.write("Done");
  EXPECT_EQ(log.history().size(), Log::kHistory);
  EXPECT_EQ(log.history().back(), "Done");
  EXPECT_EQ(log.written("coin"), 2000);
  EXPECT_EQ(log.written("jump"), 1000);
  EXPECT_EQ(log.written("Done"), 1);
  EXPECT_EQ(log.written("dead "), 0);
}

}  // namespace
}  // namespace bh
