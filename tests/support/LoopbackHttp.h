// Loopback network fixtures for the remote configuration tests: a real HTTP server on a free
// port of 127.0.0.1 (cpp-httplib), a port where nothing listens, and a listener whose accept
// queue is full, so a connection to it never completes.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    // Routes are set on `http` before Start.
    void Start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
    }
    void Stop() {
        if (!thread_.joinable()) return;
        http.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Server http;

private:
    int port_ = 0;
    std::thread thread_;
};

inline int BoundSocket(sockaddr_in& addr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return fd;
}

// A loopback port that refuses connections (bound once, then closed).
inline int RefusingPort() {
    sockaddr_in addr{};
    const int fd = BoundSocket(addr);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Listens with a backlog of zero and fills the queue itself: further connects hang in SYN.
class StalledListener {
public:
    StalledListener() {
        sockaddr_in addr{};
        fd_ = BoundSocket(addr);
        ::listen(fd_, 0);
        port_ = ntohs(addr.sin_port);
        for (int i = 0; i < 3; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(c, F_SETFL, O_NONBLOCK);
            ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(c);
        }
        ::usleep(100 * 1000);  // let the handshakes of the fillers finish
    }
    ~StalledListener() {
        for (int c : fillers_) ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace testing_support
