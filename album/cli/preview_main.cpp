#include <cstdio>

#include "album/cli/PreviewCommand.h"

// pictavo --preview ALBUM.swf runs this program with the album alone, once its
// arguments are checked: only Preview loads the HTTP server.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pictavo --preview ALBUM.swf\n");
    return 2;
  }
  return RunPreview(argv[1]);
}
