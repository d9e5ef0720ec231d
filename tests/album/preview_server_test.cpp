#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album/AlbumPage.h"
#include "album/PreviewServer.h"
#include "album/RandomToken.h"
#include "tests/support/TempDir.h"

using swftest::TempDir;

namespace {

// An album with its page and a player of two files; a secret beside it that no
// request may reach.
class Preview : public ::testing::Test {
 protected:
  // A secret.txt sits both beside the album and one folder up, so a path that escapes the site
  // folder by either route would be caught.
  Preview() {
    std::filesystem::create_directories(dir_.File("site/pictavo-player"));
    Write("site/my album.swf", "FWS movie");
    Write("site/my album.html", "<html>page</html>");
    Write("site/pictavo-player/ruffle.js", "// player");
    Write("site/pictavo-player/LICENSE_MIT", "licence");
    Write("site/secret.txt", "secret");
    Write("secret.txt", "secret");
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_.File(name)) << text; }
  std::string Album() const { return dir_.File("site/my album.swf"); }

  TempDir dir_;
};

// The status line's code of a raw request to 127.0.0.1 (or another address), the
// body after it in `body`; -1 when no connection is made.
int Request(const std::string& host, int port, const std::string& request, std::string* body = nullptr) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  // A refused connection returns -1; the last test relies on this for an address the server is not
  // bound to.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  // Connection: close makes the server end the stream, which is what stops the read loop below.
  const std::string text = request + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE() << "short write";
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(fd);
  if (body) *body = answer.substr(answer.find("\r\n\r\n") + 4);
  // The code is the three characters after "HTTP/1.1 "; any other reply gives 0.
  return answer.starts_with("HTTP/1.1 ") ? std::stoi(answer.substr(9, 3)) : 0;
}

TEST_F(Preview, OnlyTheAlbumsOwnFilesHaveAnAddress) {
  PreviewFiles files;
  std::string error;
  // With the token "t0k3n" the page address is the token plus the page's name, with its space
  // percent-encoded.
  ASSERT_TRUE(PreviewFiles::Collect(Album(), "t0k3n", files, error)) << error;
  EXPECT_EQ(files.PageAddress(), "/t0k3n/my%20album.html");
  const struct {
    std::string path;
    const char* file;  // nullptr: none
  } cases[] = {
      {"/t0k3n/my album.html", "site/my album.html"},
      {"/t0k3n/my album.swf", "site/my album.swf"},
      {"/t0k3n/pictavo-player/ruffle.js", "site/pictavo-player/ruffle.js"},
      {"/t0k3n/pictavo-player/LICENSE_MIT", "site/pictavo-player/LICENSE_MIT"},
      {"/t0k3n/my%20album.html", nullptr},  // paths are matched decoded
      {"/t0k3n/secret.txt", nullptr},
      {"/t0k3n/../secret.txt", nullptr},
      {"/t0k3n/pictavo-player/../my album.swf", nullptr},
      {"/t0k3n/./my album.swf", nullptr},
      {"/t0k3n//my album.swf", nullptr},
      {"/t0k3n/pictavo-player/", nullptr},
      {"/t0k3n/", nullptr},
      {"/t0k3n", nullptr},
      {"/", nullptr},
      {"/my album.html", nullptr},
      {"/other/my album.html", nullptr},
      {dir_.File("site/my album.swf"), nullptr},
      {"/etc/passwd", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string* file = files.Find(c.path);
    // The path of the file found is compared, or "none" on both sides when nothing should match.
    EXPECT_EQ(file ? *file : "none", c.file ? dir_.File(c.file) : "none");
  }
}

TEST_F(Preview, RefusesAnAlbumWithoutItsPage) {
  PreviewFiles files;
  std::string error;
  EXPECT_FALSE(PreviewFiles::Collect(dir_.File("site/none.swf"), "t", files, error));
  // Collect fails when the album file is missing, and again when its .html page is missing. Start
  // returns no server for the same album.
  EXPECT_NE(error.find(dir_.File("site/none.swf") + "': it is no file"), std::string::npos) << error;
  std::filesystem::remove(dir_.File("site/my album.html"));
  EXPECT_FALSE(PreviewFiles::Collect(Album(), "t", files, error));
  EXPECT_NE(error.find("its page '" + dir_.File("site/my album.html") + "' is missing"), std::string::npos) << error;
  EXPECT_EQ(PreviewServer::Start(Album(), error), nullptr);
}

TEST_F(Preview, ServesTheAlbumOnLoopbackOnly) {
  std::string error;
  const std::unique_ptr<PreviewServer> server = PreviewServer::Start(Album(), error);
  ASSERT_NE(server, nullptr) << error;
  const std::string& address = server->Address();
  ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
  const size_t slash = address.find('/', 7);
  const int port = std::stoi(address.substr(17, slash - 17));
  const std::string page = address.substr(slash);
  // The token keeps its leading '/': it is the page path up to its second slash.
  const std::string token = page.substr(0, page.find('/', 1));
  EXPECT_EQ(token.size(), 33u);  // '/' and 32 hexadecimal digits
  EXPECT_EQ(page, token + "/my%20album.html");

  std::string body;
  EXPECT_EQ(Request("127.0.0.1", port, "GET " + page + " HTTP/1.1", &body), 200);
  EXPECT_EQ(body, "<html>page</html>");
  // HEAD answers 200 with the headers alone, so the body is empty.
  EXPECT_EQ(Request("127.0.0.1", port, "HEAD " + page + " HTTP/1.1", &body), 200);
  EXPECT_EQ(body, "");
  EXPECT_EQ(Request("127.0.0.1", port, "GET " + token + "/my%20album.swf HTTP/1.1", &body), 200);
  EXPECT_EQ(body, "FWS movie");
  EXPECT_EQ(Request("127.0.0.1", port, "GET " + token + "/pictavo-player/ruffle.js HTTP/1.1"), 200);

  // Percent-encoded dot segments in either case, an encoded slash, an absolute file path and a
  // well-formed but wrong token all get 404. None of the replies may contain the secret.
  for (const std::string& path : std::vector<std::string>{token + "/../secret.txt", token + "/%2e%2e/secret.txt", token + "/%2E%2E/%2e%2e/secret.txt",
        token + "/pictavo-player/..%2fsecret.txt", token + "/secret.txt", token + "/", token + "/pictavo-player/",
        "/", "/my%20album.html", dir_.File("secret.txt"), "//etc/passwd",
        "/ffffffffffffffffffffffffffffffff/my%20album.html"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Request("127.0.0.1", port, "GET " + path + " HTTP/1.1", &body), 404);
    EXPECT_EQ(body.find("secret"), std::string::npos);
  }
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
    SCOPED_TRACE(method);
    // Only GET and HEAD are served; other methods are refused with 405.
    EXPECT_EQ(Request("127.0.0.1", port, std::string(method) + " " + page + " HTTP/1.1"), 405);
  }
  // Bound to 127.0.0.1 alone: another loopback address of the machine finds no server.
  EXPECT_EQ(Request("127.0.0.2", port, "GET " + page + " HTTP/1.1"), -1);
}

TEST(PreviewToken, IsRandom) {
  const std::string token = RandomToken();
  EXPECT_EQ(token.size(), 32u);
  // Checks for 32 lowercase hexadecimal digits; a second call must give a different token.
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(token, RandomToken());
}

}  // namespace
