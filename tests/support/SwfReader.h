#pragma once

#include "tools/dump/SwfReader.h"

namespace swftest {
using namespace swfreader;
}  // namespace swftest
