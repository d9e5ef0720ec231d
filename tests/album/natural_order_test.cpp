#include <gtest/gtest.h>

#include <locale.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "album/NaturalOrder.h"

namespace {

using Names = std::vector<std::string>;

// Every permutation sorts to the one expected order: the order is total.
void ExpectOrder(const NaturalOrder& order, const Names& expected) {
  Names names = expected;
  std::mt19937 shuffle(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(names.begin(), names.end(), shuffle);
    std::sort(names.begin(), names.end(), std::cref(order));
    EXPECT_EQ(names, expected);
  }
  for (size_t i = 0; i < expected.size(); ++i)
    for (size_t j = 0; j < expected.size(); ++j)
      EXPECT_EQ(order.Compare(expected[i], expected[j]) < 0, i < j) << expected[i] << " / " << expected[j];
}

TEST(NaturalOrder, NumbersByValueLettersFoldedTiesByBytes) {
  const NaturalOrder order("C");
  const Names cases[] = {
      {"IMG_1.jpg", "IMG_2.jpg", "IMG_9.jpg", "IMG_10.jpg", "IMG_11.jpg", "IMG_100.jpg"},
      {"01.jpg", "02.jpg", "03.jpg", "04.jpg", "05.jpg", "06.jpg", "07.jpg", "08.jpg", "09.jpg", "10.jpg", "11.jpg",
       "12.jpg"},
      // Equal in value, leading zeros come first; equal when folded, capitals first.
      {"007.jpg", "07.jpg", "7.jpg", "A.jpg", "a.jpg", "B.jpg"},
      {"a.jpg", "B.jpg", "c.JPG", "D.jpeg"},
      // Numbers before words; a name before its longer forms.
      {"2", "10", "a", "a2", "a10", "a10b", "ab"},
      {"x18446744073709551616", "x18446744073709551617", "x99999999999999999999999"},
      {"", "0", "00", "1"},
  };
  for (const Names& expected : cases) ExpectOrder(order, expected);
}

// Under a collation of a language, accented letters stand beside their plain forms; under
// C they follow by their bytes.
TEST(NaturalOrder, LettersFollowTheCollation) {
  ExpectOrder(NaturalOrder("C"), {"e2.jpg", "f1.jpg", "\xC3\xA9" "1.jpg"});
  for (const char* name : {"en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}) {
    const locale_t probe = newlocale(LC_COLLATE_MASK, name, nullptr);
    if (!probe) continue;
    freelocale(probe);
    ExpectOrder(NaturalOrder(name), {"e2.jpg", "\xC3\xA9" "1.jpg", "f1.jpg"});
    return;
  }
  GTEST_SKIP() << "no collation of a language is installed";
}

}  // namespace
