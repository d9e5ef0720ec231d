/*
 * Turns tag codes into the dump tool's names, or "tag <code>" when unknown, and names a file's
 * tags in order.
 */
#include "tests/support/TagNames.h"

#include "tools/dump/SwfDump.h"

namespace swftest {

std::string NameOf(const Tag& tag) {
  const char* name = TagName(tag.code);
  return name ? name : "tag " + std::to_string(tag.code);
}

TagNameList TagNames(const SwfFile& file) {
  TagNameList names;
  for (const Tag& tag : file.tags) names.push_back(NameOf(tag));
  return names;
}

}  // namespace swftest
