/*
 * Checks a fixed-length list of recent addresses. It starts as empty strings, and a new address
 * goes in front and pushes the oldest out past kCount. Adding an address already in the list swaps
 * it with the first slot instead of shifting the others.
 */
#include "launcher/recentaddresses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecentAddresses, StartsEmpty) {
  TRecentAddresses recent;
  for (int i = 0; i < TRecentAddresses::kCount; ++i) EXPECT_EQ(recent[i], "");
}

TEST(RecentAddresses, NineAddressesKeepTheLastEightNewestFirst) {
  TRecentAddresses recent;
  for (int i = 1; i <= 9; ++i) recent.Add("m" + std::to_string(i) + "@x.yz");
  for (int i = 0; i < TRecentAddresses::kCount; ++i)
    EXPECT_EQ(recent[i], "m" + std::to_string(9 - i) + "@x.yz");
}

TEST(RecentAddresses, AKnownAddressSwapsWithTheFirst) {
  TRecentAddresses recent;
  for (const char* a : {"d@x.yz", "c@x.yz", "b@x.yz", "a@x.yz"}) recent.Add(a);
  ASSERT_EQ(recent[3], "d@x.yz");
  // Before this call the list is a, b, c, d. Re-adding d swaps slots 0 and 3, so b and c stay
  // where they are.
  recent.Add("d@x.yz");
  EXPECT_EQ(recent[0], "d@x.yz");
  EXPECT_EQ(recent[1], "b@x.yz");
  EXPECT_EQ(recent[2], "c@x.yz");
  EXPECT_EQ(recent[3], "a@x.yz");
  // The address is already first, so swapping it with itself changes nothing.
  recent.Add("d@x.yz");
  EXPECT_EQ(recent[0], "d@x.yz");
  EXPECT_EQ(recent[3], "a@x.yz");
  // Case counts: another spelling is another address.
  recent.Add("D@x.yz");
  // The new spelling shifts every entry down one slot, as for any unknown address.
  EXPECT_EQ(recent[0], "D@x.yz");
  EXPECT_EQ(recent[1], "d@x.yz");
}

}  // namespace
