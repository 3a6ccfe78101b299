// A tiny HTTP/1.0 server on 127.0.0.1 for the download tests: one thread, one connection at a
// time, canned responses by path, and a count of the requests that reached it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ps::test {

// The server answers from construction until destruction. The test thread and the serving thread
// share the routes under mutex_, and the stop flag and request count as atomics.
class TestHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body{};
    bool sendLength = true;  // false: the body ends when the connection closes
    std::string location{};  // a redirect target
    bool stall = false;      // answer nothing until the server stops
  };

  TestHttpServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel test runs do not compete for one;
    // getsockname reads back the choice for Url.
    addr.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(listen_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestHttpServer() {
    // The flag is set before shutdown wakes a blocked accept, so that Serve finds it set and
    // leaves its loop. It also releases a stalled response, without which join would wait forever.
    stop_ = true;
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    thread_.join();
  }

  void Route(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(response);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_.load(); }

 private:
  void Serve() {
    while (!stop_) {
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      // With a single thread, a silent client would hold up the others; each recv gives up after
      // two seconds.
      timeval timeout{2, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      std::string request;
      char buf[1024];
      // The blank line may arrive split over two reads, so the whole text so far is searched, not
      // just the new piece.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      // Counted before any stall, so a test can see a request that is still waiting for its
      // answer.
      ++requests_;
      size_t start = request.find(' ') + 1;
      // Takes the text between the first two spaces: "GET /a.bin HTTP/1.0" gives "/a.bin". A query
      // string stays in the path and must be part of the route. An empty request gives an empty
      // path.
      std::string path = request.substr(start, request.find(' ', start) - start);
      Response r{404, "not found", true, ""};
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = routes_.find(path);
        // The response is copied so that the lock is released before a stall; otherwise Route
        // would block as long as the stall lasts.
        if (it != routes_.end()) r = it->second;
      }
      while (r.stall && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::string head = "HTTP/1.0 " + std::to_string(r.status) + " X\r\n";
      if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
      if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
      std::string out = head + "\r\n" + r.body;
      for (size_t sent = 0; sent < out.size();) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return instead of a signal that would end the test process.
        ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      close(fd);
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, Response> routes_;
  std::thread thread_;
};

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "penstroke-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    // If it fails, path_ is left empty.
    buf.push_back('\0');
    path_ = mkdtemp(buf.data()) ? buf.data() : "";
  }
  ~TempDir() {
    std::error_code ec;
    // An empty path means no folder was made, so nothing is removed. The error code overload
    // reports a failed removal without throwing from the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace ps::test
