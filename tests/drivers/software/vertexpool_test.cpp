/*
 * Checks the screen-vertex pool used by the software driver. Reserve hands out a chain of records
 * linked by next, starting just past the committed ones, and AppendOne adds one more record to
 * that chain. Commit keeps what is reserved for the rest of the frame and returns where the newly
 * kept run began; Reset forgets all of it. Records live in blocks that are never moved, so
 * pointers handed out stay valid as the pool grows, and a pool warmed by earlier frames does not
 * grow again.
 */
#include "drivers/software/vertexpool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Follows next links from head until a null, giving the chain in order.
std::vector<ScreenVertex*> Chain(ScreenVertex* head) {
  std::vector<ScreenVertex*> out;
  for (ScreenVertex* v = head; v; v = v->next) out.push_back(v);
  return out;
}

TEST(VertexPoolTest, ReserveChainsRecordsAfterTheCommittedOnes) {
  TScreenVertexPool pool;
  EXPECT_EQ(pool.Capacity(), 0);
  // An empty pool has no capacity, and a zero-record reservation gives no chain.
  EXPECT_EQ(pool.Reserve(0), nullptr);
  ScreenVertex* first = pool.Reserve(4);
  const std::vector<ScreenVertex*> chain = Chain(first);
  ASSERT_EQ(chain.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(chain[i]->poolIndex, static_cast<uint32_t>(i));
    // poolIndex matches each record's position, and At returns that very record.
    EXPECT_EQ(chain[i], &pool.At(i));
  }
  // The first reservation allocates a whole block, larger than the four records asked for.
  EXPECT_GT(pool.Capacity(), 4);
  EXPECT_EQ(pool.Reserved(), 4);

  // Records not committed are handed out again by the next Reserve.
  ScreenVertex* again = pool.Reserve(3);
  // Without a commit the next reservation starts from the same record.
  EXPECT_EQ(again, first);
  EXPECT_EQ(Chain(again).size(), 3u);
}

TEST(VertexPoolTest, CommitKeepsRecordsForTheFrame) {
  TScreenVertexPool pool;
  pool.Reserve(3);
  // Commit returns the committed count from before it: zero here, then three after.
  EXPECT_EQ(pool.Commit(), 0);
  EXPECT_EQ(pool.Committed(), 3);
  ScreenVertex* second = pool.Reserve(5);
  // Reserved records begin after the three committed ones.
  EXPECT_EQ(second->poolIndex, 3u);
  ScreenVertex* extra = pool.AppendOne();
  // Index 3 + 5 = 8, and the appended record ends the chain.
  EXPECT_EQ(extra->poolIndex, 8u);
  EXPECT_EQ(extra->next, nullptr);
  // Five reserved plus one appended.
  EXPECT_EQ(pool.Reserved(), 6);
  // Returns 3, the index where this commit's records begin; committed becomes 3 + 6 = 9.
  EXPECT_EQ(pool.Commit(), 3);
  EXPECT_EQ(pool.Committed(), 9);
  // A commit with nothing new reserved keeps nothing more.
  EXPECT_EQ(pool.Commit(), 9);
  EXPECT_EQ(pool.Committed(), 9);

  pool.Reset();
  EXPECT_EQ(pool.Committed(), 0);
  // After Reset, numbering starts again at zero.
  EXPECT_EQ(pool.Reserve(2)->poolIndex, 0u);
}

TEST(VertexPoolTest, GrowthNeverMovesRecordsHandedOut) {
  TScreenVertexPool pool;
  ScreenVertex* head = pool.Reserve(3);
  head->X = 11.0f;
  head->next->X = 22.0f;
  pool.Commit();
  // The block size found by the first growth, used to force several more blocks.
  const int capacity = pool.Capacity();
  // Enough appended records to need several more blocks.
  pool.Reserve(1);
  std::vector<ScreenVertex*> appended;
  for (int i = 0; i < 3 * capacity; ++i) {
    ScreenVertex* v = pool.AppendOne();
    v->X = static_cast<float>(i);
    appended.push_back(v);
  }
  EXPECT_GE(pool.Capacity(), 3 * capacity);
  // Earlier records keep their address and their values after the pool has grown.
  EXPECT_EQ(&pool.At(0), head);
  EXPECT_FLOAT_EQ(head->X, 11.0f);
  EXPECT_FLOAT_EQ(head->next->X, 22.0f);
  for (int i = 0; i < static_cast<int>(appended.size()); ++i) {
    ASSERT_EQ(&pool.At(static_cast<int>(appended[i]->poolIndex)), appended[i]);
    ASSERT_FLOAT_EQ(appended[i]->X, static_cast<float>(i));
  }
  // A large reservation across block boundaries is one chain.
  pool.Reset();
  // A chain longer than two blocks still links through every record.
  EXPECT_EQ(Chain(pool.Reserve(2 * capacity + 7)).size(), static_cast<size_t>(2 * capacity + 7));
}

TEST(VertexPoolTest, WarmPoolDoesNotGrow) {
  TScreenVertexPool pool;
  // Even polygons reserve and are not committed, so the odd polygon after reuses those records;
  // each frame keeps 250 * 4 = 1000 records.
  for (int frame = 0; frame < 3; ++frame) {
    pool.Reset();
    for (int polygon = 0; polygon < 500; ++polygon) {
      pool.Reserve(4);
      if (polygon % 2) pool.Commit();
    }
  }
  // Capacity after three warm-up frames; the same work later must fit in it.
  const int warm = pool.Capacity();
  for (int frame = 0; frame < 5; ++frame) {
    pool.Reset();
    for (int polygon = 0; polygon < 500; ++polygon) {
      pool.Reserve(4);
      if (polygon % 2) pool.Commit();
    }
    EXPECT_EQ(pool.Capacity(), warm);
  }
}

}  // namespace
