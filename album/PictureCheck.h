#pragma once

#include <string>

// Why Create Album would refuse the picture at `path`, to follow its name ("it cannot be
// found", "it is a PNG picture, not a JPEG"); "" when its head is that of a JPEG picture
// whose size can be read. Reads the file's head only; a pipe is never waited on.
std::string PictureProblem(const std::string& path);
