#pragma once

// Makes an album without a window:
//   pictavo [--no-autoplay] [--strict] [--no-page] [--style NAME] [--title TEXT]... -o ALBUM.swf PICTURE-OR-FOLDER...
// (--title=TEXT and the like too), also --preview ALBUM.swf, --list-styles, --help and --version. Returns
// the exit status.
int RunCommandLine(int argc, char** argv);
