/*
 * Starts a helper program in place of this process. It looks beside the running executable first,
 * then in ../libexec/pictavo/ next to that executable's folder, and hands it the arguments through
 * execv.
 */
#include "album/PictavoProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

int RunPictavoProgram(const char* name, const std::vector<std::string>& argv) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  std::filesystem::path program = folder / name;
  // Any error while checking counts as absent, so the installed path is tried; that path is not
  // checked itself.
  if (!std::filesystem::exists(program, error)) program = folder.parent_path() / "libexec" / "pictavo" / name;
  std::vector<char*> arguments;
  // The pointers borrow argv's strings, which outlive the call.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  // Reached only when execv failed, with its reason still in errno.
  std::fprintf(stderr, "pictavo: cannot start the program '%s': %s\n", program.c_str(), std::strerror(errno));
  return 127;
}
