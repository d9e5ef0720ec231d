/*
 * Serves one album to this machine's browsers over HTTP. Collect builds a fixed map from request
 * paths under /TOKEN/ to files on disk, and Start sets up an httplib server whose single GET
 * handler looks each path up in that map and reads the file whole on every request. Start binds a
 * free loopback port, runs listen on its own thread and waits until the server is running or has
 * ended. The destructor stops the server and joins the thread. The handler holds a reference to
 * the object's own PreviewFiles, and files_ is declared before server_, so the map is destroyed
 * after the server.
 */
#include "album/PreviewServer.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "album/AlbumPage.h"
#include "album/RandomToken.h"

namespace {

namespace fs = std::filesystem;

// The extension match is case-sensitive, and anything unlisted, including a file with no
// extension, is plain text: "player.JS" is served as text/plain.
std::string ContentType(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js") return "text/javascript";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".swf") return "application/x-shockwave-flash";
  // The licences.
  return "text/plain; charset=utf-8";
}

// Opening at the end lets tellg give the size; the whole file is then read from the start in one
// call. Returns false when the file cannot be opened, the size is negative or the read comes up
// short. An empty file gives true with no bytes.
bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), size));
}

}  // namespace

bool PreviewFiles::Collect(const std::string& albumPath, const std::string& token, PreviewFiles& files,
                           std::string& error) {
  std::error_code code;
  const fs::path album(albumPath);
  // The error_code overloads make a missing or unreadable path give false instead of throwing.
  if (!fs::is_regular_file(album, code)) {
    error = "Cannot preview the album '" + albumPath + "': it is no file.";
    return false;
  }
  const std::string page = AlbumPagePath(albumPath);
  // A page path equal to the album's own would map both addresses to one file, so it counts as a
  // missing page.
  if (page == albumPath || !fs::is_regular_file(page, code)) {
    error = "Cannot preview the album '" + albumPath + "': its page '" + page +
            "' is missing (make the album again with its page).";
    return false;
  }
  // Every key starts with this root, so a request that lacks the token never matches anything.
  const std::string root = "/" + token + "/";
  const std::string pageName = fs::path(page).filename().string();
  // Clearing first drops entries from any earlier Collect. Keys hold raw names, because Find
  // compares them against decoded request paths; only pageAddress_ holds the escaped form that a
  // browser is given.
  files.files_.clear();
  files.files_[root + pageName] = page;
  files.pageAddress_ = root + EscapeAddress(pageName);
  files.files_[root + album.filename().string()] = albumPath;
  // If the player folder is missing, the error_code iterator sets the code and the loop runs zero
  // times.
  const fs::path player = album.parent_path() / kPlayerFolderName;
  // A page without its player still loads, and says in the browser what is missing.
  for (const fs::directory_entry& entry : fs::directory_iterator(player, code)) {
    // Only regular files directly in the folder are served; subfolders are not entered.
    if (entry.is_regular_file(code))
      files.files_[root + kPlayerFolderName + "/" + entry.path().filename().string()] = entry.path().string();
  }
  return true;
}

const std::string* PreviewFiles::Find(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

std::unique_ptr<PreviewServer> PreviewServer::Start(const std::string& albumPath, std::string& error) {
  // new is used because the constructor is private, so make_unique cannot reach it.
  std::unique_ptr<PreviewServer> preview(new PreviewServer());
  preview->album_ = albumPath;
  // On failure the object is dropped before any server exists, so its destructor has nothing to
  // stop.
  if (!PreviewFiles::Collect(albumPath, RandomToken(), preview->files_, error)) return nullptr;

  preview->server_ = std::make_unique<httplib::Server>();
  httplib::Server& server = *preview->server_;
  // Nothing is posted: any other method is refused before a body is read.
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    // Unhandled lets normal routing go on to the GET handler.
    if (request.method == "GET" || request.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    return httplib::Server::HandlerResponse::Handled;
  });
  // The reference stays valid after Start returns, because the object lives on the heap and only
  // its pointer moves.
  const PreviewFiles& files = preview->files_;
  // HEAD is answered by the GET handler, without the body.
  server.Get(".*", [&files](const httplib::Request& request, httplib::Response& response) {
    // Both a path outside the map and a file that cannot be read give a 404 with no body.
    const std::string* file = files.Find(request.path);
    std::string bytes;
    if (!file || !ReadWhole(*file, bytes)) {
      response.status = 404;
      return;
    }
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    // The token stays off other sites' logs.
    response.set_header("Referrer-Policy", "no-referrer");
    // The content type is chosen from the file's path on disk, not from the request.
    response.set_content(std::move(bytes), ContentType(*file).c_str());
  });
  // bind_to_any_port gives the chosen port, or a negative value when binding fails; errno is read
  // straight afterwards.
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port < 0) {
    error = "Cannot start the preview of '" + albumPath + "': no port on 127.0.0.1 could be bound: " +
            std::strerror(errno);
    return nullptr;
  }
  preview->address_ = "http://127.0.0.1:" + std::to_string(port) + files.PageAddress();
  std::atomic<bool>& ended = preview->ended_;
  // The thread captures the server and the flag by reference; both live in the heap object, which
  // the destructor does not free before joining the thread.
  preview->thread_ = std::thread([&server, &ended] {
    server.listen_after_bind();
    ended = true;
  });
  // Stopped before it runs, the server would never see the stop.
  while (!server.is_running() && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // listen returned at once, so the thread is finished and can be joined before the object is
  // dropped.
  if (ended) {
    preview->thread_.join();
    error = "Cannot start the preview of '" + albumPath + "': the server stopped at once.";
    return nullptr;
  }
  return preview;
}

// stop must come first: listen_after_bind blocks until it is stopped, so joining first would never
// return. If binding failed, the thread was never started and is not joinable.
PreviewServer::~PreviewServer() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}
