#pragma once

// Marks what the system layer's files share among themselves: the library exports
// every platform:: name its callers may use, and this keeps the rest inside.
#define PLATFORM_UNEXPORTED __attribute__((visibility("hidden")))
