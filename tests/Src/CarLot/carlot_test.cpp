// The car lot screen.

#include "Src/CarLot/carlot.h"

#include <gtest/gtest.h>

TEST(CarLotTest, StartsWithTheLotPaneRect) {
  TLotPane pane;
  EXPECT_EQ(pane.rect, TRect(83, 97, 548, 385));
}
