#include "album/DataFolder.h"

#include <filesystem>
#include <system_error>

std::string ProgramDataFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::current_path(error) : executable.parent_path();
  // In the build tree the data lies beside the executables; installed, under share/,
  // seen from bin/ or from the window program's libexec/pictavo/.
  if (std::filesystem::is_directory(folder / "image", error)) return folder.string() + "/";
  const std::filesystem::path fromBin = folder.parent_path() / "share" / "pictavo";
  const std::filesystem::path fromLibexec = folder.parent_path().parent_path() / "share" / "pictavo";
  const bool inLibexec = folder.filename() == "pictavo" && folder.parent_path().filename() == "libexec";
  return (inLibexec ? fromLibexec : fromBin).string() + "/";
}

std::string ImageFolder() { return ProgramDataFolder() + "image/"; }
std::string OutputFolder() { return ProgramDataFolder() + "output/"; }
std::string HelpPage() { return ProgramDataFolder() + "help.html"; }
std::string PlayerFolder() { return ProgramDataFolder() + "player/"; }
