#pragma once

// How Pictavo's project files end, so that a file given alone opens in the window.
inline constexpr const char* ProjectExtension = ".pictavo";
