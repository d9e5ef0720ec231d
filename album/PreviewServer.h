#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// What a preview serves: the album's page, its movie and the player's files beside
// it, each under one address below a random token, and nothing else. Browsers run a
// page's player only when it comes over HTTP, not from a file.
class PreviewFiles {
 public:
  // The page beside the album, the album and the files of its pictavo-player/ folder;
  // false with the reason, naming the file, when the album or its page is missing.
  static bool Collect(const std::string& albumPath, const std::string& token, PreviewFiles& files, std::string& error);

  // The file a request's path (as decoded from the request) names; nullptr for any
  // other path, so nothing outside the album's own files can be reached.
  const std::string* Find(const std::string& path) const;
  // The page's path as a browser asks for it: /TOKEN/ALBUM.html, escaped.
  const std::string& PageAddress() const { return pageAddress_; }

 private:
  std::map<std::string, std::string> files_;
  std::string pageAddress_;
};

// Serves one album to the browsers of this machine: bound to 127.0.0.1 on a free
// port, GET and HEAD only, until it is destroyed.
class PreviewServer {
 public:
  // The server, already answering; nullptr with the reason in `error`.
  static std::unique_ptr<PreviewServer> Start(const std::string& albumPath, std::string& error);
  ~PreviewServer();
  PreviewServer(const PreviewServer&) = delete;
  PreviewServer& operator=(const PreviewServer&) = delete;

  // The page's address: http://127.0.0.1:PORT/TOKEN/ALBUM.html
  const std::string& Address() const { return address_; }
  const std::string& Album() const { return album_; }

 private:
  PreviewServer() = default;

  std::string album_;
  std::string address_;
  PreviewFiles files_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> ended_ = false;
};
