#include "album/NaturalOrder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits, or of anything else, that starts at `at`.
std::string_view RunAt(const std::string& name, size_t at) {
  const bool digits = IsDigit(name[at]);
  size_t end = at;
  while (end < name.size() && IsDigit(name[end]) == digits) ++end;
  return std::string_view(name).substr(at, end - at);
}

// Two runs of digits by their value, of any length: leading zeros aside, the longer
// is larger, else the first digit that differs decides.
int CompareNumbers(std::string_view a, std::string_view b) {
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace

NaturalOrder::NaturalOrder(const char* localeName) : collation_(newlocale(LC_COLLATE_MASK, localeName, nullptr)) {}

NaturalOrder::~NaturalOrder() {
  if (collation_) freelocale(collation_);
}

int NaturalOrder::Compare(const std::string& a, const std::string& b) const {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::string_view x = RunAt(a, i), y = RunAt(b, j);
    const bool xDigits = IsDigit(x.front()), yDigits = IsDigit(y.front());
    int order = 0;
    if (xDigits != yDigits) {
      order = xDigits ? -1 : 1;  // numbers before words, as most collations put digits first
    } else if (xDigits) {
      order = CompareNumbers(x, y);
    } else {
      // Runs hold no NUL: a name is a C string.
      const std::string fx = Folded(x), fy = Folded(y);
      order = collation_ ? strcoll_l(fx.c_str(), fy.c_str(), collation_) : fx.compare(fy);
    }
    if (order != 0) return order;
    i += x.size();
    j += y.size();
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return a.compare(b);
}
