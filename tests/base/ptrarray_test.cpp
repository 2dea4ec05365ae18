/*
 * Tests TPtrArray, a growable array of item pointers whose capacity moves in steps of a
 * granularity, whose Add fills the first null slot before appending, and which passes every
 * non-null pointer it drops to a deleter chosen at construction or by Init. RecordingDeleter logs
 * each id into a shared vector that the fixture empties before every test. A test can therefore
 * check which items a shrink, Clear, Init or the destructor released, and in which order.
 */
#include "base/ptrarray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
  int id;
};

// Shared by RecordingDeleter and the tests; SetUp empties it, and tests whose list outlives an
// assertion empty it again so that what the destructor deletes is checked on its own.
std::vector<int> deletedIds;

// Deleter with the signature the list takes; it records the id before freeing, so the order of
// release can be compared.
void RecordingDeleter(Item* item) {
  deletedIds.push_back(item->id);
  delete item;
}

class PtrArrayTest : public testing::Test {
 protected:
  void SetUp() override { deletedIds.clear(); }
};

TEST_F(PtrArrayTest, AddGrowsByTheGranularity) {
  Item items[17];
  TPtrArray<Item> list(0, TPtrArray<Item>::KeepItem, 16);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
  EXPECT_EQ(list.Add(&items[0]), 0u);
  EXPECT_EQ(list.GetCount(), 1u);
  // The first Add reserves a whole granularity step: capacity goes from 0 to 16, not to 1.
  EXPECT_EQ(list.GetCapacity(), 16u);
  for (unsigned i = 1; i < 16; ++i) EXPECT_EQ(list.Add(&items[i]), i);
  EXPECT_EQ(list.GetCapacity(), 16u);
  EXPECT_EQ(list.Add(&items[16]), 16u);
  EXPECT_EQ(list.GetCount(), 17u);
  // Item 16 does not fit in 16 slots, so capacity steps to 32; the loop below checks that earlier
  // pointers survive the move.
  EXPECT_EQ(list.GetCapacity(), 32u);
  for (unsigned i = 0; i < 17; ++i) EXPECT_EQ(list[i], &items[i]);
}

// Capacity is the size rounded up to a multiple of the granularity: 33 with step 16 gives 48, and
// 6 with step 5 gives 10. A granularity of 0 acts like 1, so a size of 3 gives exactly 3.
TEST_F(PtrArrayTest, CapacityIsTheSizeRoundedUpToTheGranularity) {
  struct Case {
    std::uint16_t granularity;
    unsigned size;
    unsigned capacity;
  } cases[] = {
      {16, 0, 0},  {16, 1, 16}, {16, 16, 16}, {16, 17, 32}, {16, 33, 48}, {1, 0, 0},
      {1, 1, 1},   {1, 17, 17}, {5, 6, 10},   {5, 5, 5},    {0, 3, 3},
  };
  for (const Case& c : cases) {
    TPtrArray<Item> list(0, TPtrArray<Item>::KeepItem, c.granularity);
    list.SetSize(c.size);
    EXPECT_EQ(list.GetCount(), c.size) << c.granularity << " " << c.size;
    EXPECT_EQ(list.GetCapacity(), c.capacity) << c.granularity << " " << c.size;
    // Slots created by SetSize start as null.
    for (unsigned i = 0; i < c.size; ++i) EXPECT_EQ(list[i], nullptr);
  }
}

TEST_F(PtrArrayTest, AddReusesTheFirstFreeSlot) {
  Item items[6];
  TPtrArray<Item> list;
  for (int i = 0; i < 5; ++i) list.Add(&items[i]);
  // Writing null through operator[] frees a slot without changing the count.
  list[2] = nullptr;
  list[4] = nullptr;
  // Add searches from index 0, so slot 2 is reused before slot 4; the count stays 5 because
  // nothing was appended.
  EXPECT_EQ(list.Add(&items[5]), 2u);
  EXPECT_EQ(list.GetCount(), 5u);
  EXPECT_EQ(list.Add(&items[2]), 4u);
  // With no null slot left, Add appends at index 5 and the count grows.
  EXPECT_EQ(list.Add(&items[4]), 5u);
  EXPECT_EQ(list.GetCount(), 6u);
}

TEST_F(PtrArrayTest, ShrinkingDeletesTheItemsCutOffSkippingNulls) {
  {
    TPtrArray<Item> list(0, RecordingDeleter, 16);
    for (int i = 0; i < 6; ++i) list.Add(new Item{i});
    // The test frees item 4 itself and nulls its slot, so the deleter must skip that slot when the
    // tail is cut.
    delete list[4];
    list[4] = nullptr;
    // Cutting to 3 passes the pointers at indexes 3 and 5 to the deleter in index order; capacity
    // stays 16, so shrinking keeps its storage.
    list.SetSize(3);
    EXPECT_EQ(deletedIds, (std::vector<int>{3, 5}));
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetCapacity(), 16u);
    // Emptied so that the check after the scope sees only what the destructor deletes.
    deletedIds.clear();
  }
  // The rest goes with the list.
  EXPECT_EQ(deletedIds, (std::vector<int>{0, 1, 2}));
}

TEST_F(PtrArrayTest, GrowingAgainGivesNullSlots) {
  TPtrArray<Item> list(0, RecordingDeleter, 4);
  for (int i = 0; i < 4; ++i) list.Add(new Item{i});
  // Shrinking to 1 deletes items 1 to 3; growing back must not expose those freed pointers, so the
  // regrown slots are null.
  list.SetSize(1);
  list.SetSize(4);
  EXPECT_EQ(list[0]->id, 0);
  for (unsigned i = 1; i < 4; ++i) EXPECT_EQ(list[i], nullptr);
}

TEST_F(PtrArrayTest, ClearReleasesEverything) {
  TPtrArray<Item> list(0, RecordingDeleter, 16);
  // Clear on an empty list is allowed and leaves capacity at 0.
  list.Clear();
  EXPECT_EQ(list.GetCapacity(), 0u);
  list.Add(new Item{7});
  list.Add(new Item{8});
  // Clear deletes in index order and frees the storage, so capacity returns to 0 and begin equals
  // end.
  list.Clear();
  EXPECT_EQ(deletedIds, (std::vector<int>{7, 8}));
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
  EXPECT_EQ(list.begin(), list.end());
}

TEST_F(PtrArrayTest, OwningListDeletesItsItems) {
  // LeakSanitizer reports the items if the list fails to delete them.
  TPtrArray<Item> list(0, TPtrArray<Item>::DeleteItem, 16);
  for (int i = 0; i < 20; ++i) list.Add(new Item{i});
  // Removing one item is the owner's work: delete it, then free the slot.
  delete list[3];
  list[3] = nullptr;
  // Nulling a slot does not shorten the list: the count is still 20, and the DeleteItem destructor
  // skips the null slot.
  EXPECT_EQ(list.GetCount(), 20u);
  // The slot freed at 3 is the first null one, so Add returns 3 instead of appending at 20.
  EXPECT_EQ(list.Add(new Item{20}), 3u);
}

TEST_F(PtrArrayTest, SetAtGrowsAndMovesThePreviousItem) {
  Item a{1}, b{2}, x{3}, y{4};
  TPtrArray<Item> list;
  list.Add(&a);
  list.Add(&b);
  // Setting past the end grows the list to index plus one, here 8, with null filler in slots 2 to
  // 6.
  list.SetAt(&x, 7);
  EXPECT_EQ(list.GetCount(), 8u);
  for (unsigned i = 2; i < 7; ++i) EXPECT_EQ(list[i], nullptr);
  EXPECT_EQ(list[7], &x);

  // SetAt on an occupied slot puts the new item there and moves the previous item, b, to index 2,
  // which was null; the count stays 8.
  list.SetAt(&y, 1);
  EXPECT_EQ(list[1], &y);
  EXPECT_EQ(list[2], &b);
  EXPECT_EQ(list.GetCount(), 8u);

  // Setting null at an occupied slot leaves the item where it is.
  list.SetAt(nullptr, 0);
  EXPECT_EQ(list[0], &a);
  // Setting x at the slot that already holds x changes nothing, and the null at 3 shows no
  // neighbour was moved.
  list.SetAt(&x, 7);
  EXPECT_EQ(list[7], &x);
  EXPECT_EQ(list[3], nullptr);
}

TEST_F(PtrArrayTest, SetAtOfTheSameItemKeepsItOnce) {
  {
    TPtrArray<Item> list(0, RecordingDeleter, 16);
    Item* item = new Item{9};
    list.Add(item);
    // Setting a pointer at its own slot must not store it twice, or the deleter would run twice;
    // after the scope exactly one deletion is logged.
    list.SetAt(item, 0);
    EXPECT_EQ(list.GetCount(), 1u);
  }
  EXPECT_EQ(deletedIds, std::vector<int>{9});
}

TEST_F(PtrArrayTest, ConstructionAndInit) {
  // Constructing with size 5 gives 5 null slots and a capacity rounded up to 16.
  TPtrArray<Item> sized(5, TPtrArray<Item>::KeepItem, 16);
  EXPECT_EQ(sized.GetCount(), 5u);
  EXPECT_EQ(sized.GetCapacity(), 16u);
  EXPECT_EQ(sized.GetGranularity(), 16);

  TPtrArray<Item> list(0, RecordingDeleter, 16);
  list.Add(new Item{1});
  // Init first releases the current items through the old deleter, then applies the new size,
  // deleter and granularity: size 3 with step 2 gives capacity 4.
  list.Init(3, TPtrArray<Item>::DeleteItem, 2);
  EXPECT_EQ(deletedIds, std::vector<int>{1});
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetCapacity(), 4u);
  EXPECT_EQ(list.GetGranularity(), 2);
}

TEST_F(PtrArrayTest, IterationVisitsEverySlotInUse) {
  Item a{1}, b{2};
  TPtrArray<Item> list;
  list.Add(&a);
  // Slot 1 is filler, and iteration yields it as null: begin to end covers every slot up to the
  // count, not only the used ones.
  list.SetAt(&b, 2);
  std::vector<Item*> seen(list.begin(), list.end());
  EXPECT_EQ(seen, (std::vector<Item*>{&a, nullptr, &b}));
  // The const view gives the same indexing and a range of length 3.
  const TPtrArray<Item>& view = list;
  EXPECT_EQ(view[2], &b);
  EXPECT_EQ(view.end() - view.begin(), 3);
}

}  // namespace
