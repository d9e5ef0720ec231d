#pragma once

#include <locale.h>

#include <string>

// Orders names as people read them: runs of digits by their value ("IMG_2" before
// "IMG_10"), the text between them by the collation of a locale (the environment's
// LC_COLLATE by default, so "é" sorts beside "e" where the user's language says so),
// letters A..Z as their small forms. Names equal on all that fall back to their bytes,
// so the order is total and the same for the same names every time.
class NaturalOrder {
 public:
  // `localeName` as newlocale takes it; "" is the environment's. A locale that cannot be
  // made orders the text by its bytes.
  explicit NaturalOrder(const char* localeName = "");
  ~NaturalOrder();
  NaturalOrder(const NaturalOrder&) = delete;
  NaturalOrder& operator=(const NaturalOrder&) = delete;

  // Negative, 0 or positive as `a` comes before, is, or comes after `b`.
  int Compare(const std::string& a, const std::string& b) const;
  bool operator()(const std::string& a, const std::string& b) const { return Compare(a, b) < 0; }

 private:
  locale_t collation_ = nullptr;
};
