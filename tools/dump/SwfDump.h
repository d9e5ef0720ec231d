#pragma once

// Prints a SWF file as readable text: the header, then every tag with its code, name
// and length and the fields and records of the tags this reader knows.

#include <cstdint>
#include <ostream>
#include <span>

namespace swfreader {

// The name the dump gives a tag code; nullptr for a code it does not know.
const char* TagName(int code);

// Writes the dump of the file to out as it reads. Throws std::runtime_error with the
// reason (and the tag it was reading) on a malformed file; what was read before the
// fault has been written by then.
void DumpSwf(std::span<const uint8_t> bytes, std::ostream& out);

}  // namespace swfreader
