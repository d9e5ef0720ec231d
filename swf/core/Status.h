#pragma once

#include "platform/system/Status.h"

namespace swf {

// The SWF core answers with the system layer's status, which its input files give.
using platform::ErrorKind;
using platform::Status;

}  // namespace swf
