/* The least work any program must do to put pictures' bytes into one durable file:
   each file copied into the output by copy_file_range (sendfile where the kernel
   cannot), then one fsync. bench/run-album-benchmark measures albums against it.
   Usage: kernel_floor OUTPUT FILE... */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

static int copy_all(int in, int out, off_t size) {
  while (size > 0) {
    ssize_t copied = copy_file_range(in, NULL, out, NULL, (size_t)size, 0);
    if (copied < 0) copied = sendfile(out, in, NULL, (size_t)size);
    if (copied <= 0) return -1;
    size -= copied;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: kernel_floor OUTPUT FILE...\n");
    return 2;
  }
  const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    perror(argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int in = open(argv[i], O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0 || copy_all(in, out, info.st_size) != 0) {
      perror(argv[i]);
      return 1;
    }
    close(in);
  }
  if (fsync(out) != 0 || close(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
