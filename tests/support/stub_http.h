/*
 * One thread accepts connections and gives each its own thread, which reads requests in turn,
 * records them, asks the handler for a reply and writes it back until the connection closes. A
 * mutex guards the handler, the record and the open sockets, which the accepting, serving and test
 * threads share. Destruction ends the connections and joins the threads, so whatever a handler
 * captures by reference has to outlive the server.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for S3 answers that the local S3 server cannot give
// (part listings, aborts, error documents, throttling). Each request goes to a handler; every request
// is recorded with its headers and body.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace reelwarden::testing {

struct StubRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;

    std::string path() const { return target.substr(0, target.find('?')); }
    std::string query() const {
        const auto mark = target.find('?');
        return mark == std::string::npos ? "" : target.substr(mark + 1);
    }
    // The added ampersands make a name match only as a whole: in "uploads&prefix=a" both "uploads"
    // and "prefix" are found, "pre" is not. Names are compared as sent, without percent-decoding.
    bool has_query(const std::string& name) const {
        const std::string q = "&" + query() + "&";
        return q.find("&" + name + "&") != std::string::npos || q.find("&" + name + "=") != std::string::npos;
    }
};

struct StubReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool drop_connection = false;  // close without answering
};

class StubHttpServer {
public:
    using Handler = std::function<StubReply(const StubRequest&)>;

    explicit StubHttpServer(Handler handler) : StubHttpServer(std::move(handler), "127.0.0.1", 0) {}

    // On a given IPv4 address of the loopback and port (0: a free one); see listening().
    StubHttpServer(Handler handler, const char* ipv4, std::uint16_t port) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, ipv4, &address.sin_addr);
        address.sin_port = htons(port);
        listening_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::listen(listener_, 64);
        // With port 0 the kernel picks the port at bind, so the real number is read back from the
        // socket.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }

    ~StubHttpServer() {
        // Set first, so that when shutdown wakes the blocked accept the loop returns instead of
        // trying again.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // Once the acceptor is joined no socket or worker can be added, so both lists can be
        // walked to their end.
        acceptor_.join();
        {
            // Shutting the sockets down wakes workers blocked in recv. The lock is released before
            // the joins because a worker takes it in close_fd on its way out.
            std::lock_guard lock(lock_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& worker : workers_) worker.join();
    }

    std::uint16_t port() const { return port_; }
    bool listening() const { return listening_; }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<StubRequest> requests() const {
        std::lock_guard lock(lock_);
        return requests_;
    }

    void set_handler(Handler handler) {
        std::lock_guard lock(lock_);
        handler_ = std::move(handler);
    }

private:
    void accept_loop() {
        while (!stopping_) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (stopping_) return;
                continue;
            }
            std::lock_guard lock(lock_);
            open_.push_back(fd);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    static bool read_more(int fd, std::string& buffer) {
        char chunk[65536];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    void serve(int fd) {
        std::string buffer;
        for (;;) {
            std::size_t end;
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
                if (!read_more(fd, buffer)) return close_fd(fd);
            StubRequest request;
            const std::string head = buffer.substr(0, end);
            buffer.erase(0, end + 4);
            std::size_t line_end = head.find("\r\n");
            const std::string first = head.substr(0, line_end);
            request.method = first.substr(0, first.find(' '));
            // The target lies between the first and last space: in "GET /b?x HTTP/1.1" they are at
            // 3 and 8, which gives 4 characters from 4, "/b?x".
            request.target = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
            // line_end stands on the CRLF before the line to read. For the last line next is npos:
            // substr stops at the end of the head and the loop ends.
            while (line_end != std::string::npos) {
                const std::size_t next = head.find("\r\n", line_end + 2);
                const std::string line = head.substr(line_end + 2, next - line_end - 2);
                line_end = next;
                const auto colon = line.find(':');
                if (colon == std::string::npos) continue;
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                request.headers[name] = value;
            }
            // Only Content-Length tells where the body ends; without it the body is empty and the
            // bytes that follow count as the next request.
            const std::size_t length = request.headers.contains("content-length")
                                           ? std::stoull(request.headers["content-length"])
                                           : 0;
            while (buffer.size() < length)
                if (!read_more(fd, buffer)) return close_fd(fd);
            request.body = buffer.substr(0, length);
            buffer.erase(0, length);

            // The handler is copied and called outside the lock, so it may itself call requests()
            // or set_handler() without a deadlock. Several connections can run it at once, so
            // state it shares needs its own guard.
            Handler handler;
            {
                std::lock_guard lock(lock_);
                requests_.push_back(request);
                handler = handler_;
            }
            const StubReply reply = handler(request);
            if (reply.drop_connection) return close_fd(fd);
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Stub\r\n";
            for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
            // A handler may state its own length, spelled exactly like this, for example to give a
            // HEAD reply the size of an object whose body is not sent.
            const bool sends_length = std::any_of(reply.headers.begin(), reply.headers.end(),
                                                  [](const auto& h) { return h.first == "Content-Length"; });
            if (!sends_length) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            out += "\r\n";
            if (request.method != "HEAD") out += reply.body;
            // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed connection into an error here instead of a SIGPIPE, which by default ends
            // the process.
            for (std::size_t sent = 0; sent < out.size();) {
                const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return close_fd(fd);
                sent += static_cast<std::size_t>(n);
            }
        }
    }

    void close_fd(int fd) {
        // Unlisting and closing under one lock keeps the destructor from shutting down a number
        // the kernel has already given to another socket.
        std::lock_guard lock(lock_);
        open_.erase(std::remove(open_.begin(), open_.end(), fd), open_.end());
        ::close(fd);
    }

    Handler handler_;
    int listener_ = -1;
    bool listening_ = false;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread acceptor_;
    mutable std::mutex lock_;
    std::vector<int> open_;
    std::vector<std::thread> workers_;
    std::vector<StubRequest> requests_;
};

// A port on 127.0.0.1 with nothing listening: bound, then closed.
inline std::uint16_t closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one at bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace reelwarden::testing
