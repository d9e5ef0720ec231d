/*
 * Checks that PictureList keeps album orders running from 1 to the count through Insert, Delete
 * and SwapOrders, while Record indexes stay in creation order. It also checks that the placeholder
 * record keeps its options when the last picture goes, until Reset clears it.
 */
#include <gtest/gtest.h>

#include "album/PictureList.h"

namespace {

// The paths in album order.
std::vector<std::string> InOrder(const PictureList& list) {
  std::vector<std::string> paths;
  // FindByOrder is asked for each order from 1 to Count; a gap in the orders would show as "?".
  for (int order = 1; order <= list.Count(); ++order) {
    const PictureRecord* record = list.FindByOrder(order);
    paths.push_back(record ? record->Path : "?");
  }
  return paths;
}

TEST(PictureList, InsertDeleteAndSwapKeepOrdersOneToN) {
  PictureList list;
  EXPECT_TRUE(list.IsOnlyPlaceholder());
  list.Record(1).Path = "a";
  // The placeholder record 1 becomes "a"; inserts then go a,b, then c,a,b, then c,d,a,b.
  list.Insert(2, "b");
  list.Insert(1, "c");
  list.Insert(2, "d");
  EXPECT_FALSE(list.IsOnlyPlaceholder());
  EXPECT_EQ(InOrder(list), (std::vector<std::string>{"c", "d", "a", "b"}));
  // "d" was made fourth, so Record(4) is "d" although its order is 2.
  EXPECT_EQ(list.Record(4).Path, "d");  // records stay in the order made

  list.SwapOrders(1, 4);
  EXPECT_EQ(InOrder(list), (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_TRUE(list.Delete(2));
  EXPECT_EQ(InOrder(list), (std::vector<std::string>{"b", "a", "c"}));
  // After the delete only orders 1 to 3 remain, so order 4 is refused.
  EXPECT_FALSE(list.Delete(4));
  EXPECT_EQ(list.FindByOrder(4), nullptr);
}

TEST(PictureList, DeletingTheOnlyPictureLeavesThePlaceholderWithItsOptions) {
  PictureList list;
  list.Record(1) = {1, "a.jpg", "Title", "2"};
  EXPECT_TRUE(list.Delete(1));
  EXPECT_TRUE(list.IsOnlyPlaceholder());
  EXPECT_EQ(list.Record(1).Title, "Title");
  EXPECT_EQ(list.Record(1).ButtonStyle, "2");
  list.Reset();
  EXPECT_EQ(list.Record(1).Title, "");
}

}  // namespace
