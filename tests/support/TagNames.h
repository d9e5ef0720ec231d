#pragma once

#include <string>
#include <vector>

#include "tests/support/SwfReader.h"

namespace swftest {

using TagNameList = std::vector<std::string>;

// A tag named as the dump names it, from the dump's own table, so that an expectation
// reads like the dump and stays apart from the writer's codes. A code the dump does
// not know is "tag <code>".
std::string NameOf(const Tag& tag);

// The file's tags (without End), each named as NameOf does.
TagNameList TagNames(const SwfFile& file);

}  // namespace swftest
