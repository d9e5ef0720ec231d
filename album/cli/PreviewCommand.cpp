#include "album/cli/PreviewCommand.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>
#include <thread>

#include "album/PreviewServer.h"

extern char** environ;

namespace {

// Starts the desktop's browser on the address, without a shell; its failure is told
// on stderr when it comes, while the preview goes on.
void OpenBrowser(const std::string& address) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The browser gets the signals this process holds back for itself.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, "xdg-open", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  const std::string advice = "; open " + address + " in a browser\n";
  if (error != 0) {
    std::cerr << "pictavo: cannot start xdg-open to open a browser: " + std::string(std::strerror(error)) + advice;
    return;
  }
  std::thread([child, advice] {
    int status = 0;
    if (waitpid(child, &status, 0) == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      // One write, so that the line comes whole.
      std::cerr << "pictavo: xdg-open could not open a browser" + advice;
  }).detach();
}

}  // namespace

int RunPreview(const std::string& albumPath) {
  // SIGINT and SIGTERM are taken by sigwait below: held back from every thread, the
  // server's included, which inherit this mask.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::string error;
  const std::unique_ptr<PreviewServer> server = PreviewServer::Start(albumPath, error);
  if (!server) {
    std::cerr << "pictavo: " << error << "\n";
    return 1;
  }
  std::cout << "Previewing " << albumPath << " at\n  " << server->Address() << "\nPress Ctrl+C to stop.\n"
            << std::flush;
  OpenBrowser(server->Address());
  int signal = 0;
  sigwait(&stop, &signal);
  std::cout << "Preview stopped.\n";
  return 0;
}
