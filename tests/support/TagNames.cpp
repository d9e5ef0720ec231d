#include "tests/support/TagNames.h"

#include "tools/dump/SwfDump.h"

namespace swftest {

TagNameList TagNames(const SwfFile& file) {
  TagNameList names;
  for (const Tag& tag : file.tags) {
    const char* name = TagName(tag.code);
    names.push_back(name ? name : "tag " + std::to_string(tag.code));
  }
  return names;
}

}  // namespace swftest
