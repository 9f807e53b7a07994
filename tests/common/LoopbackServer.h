#pragma once
// A small HTTP server on 127.0.0.1 for tests: it answers every connection the
// same way (a canned answer, silence, or a TLS handshake with a certificate no
// client trusts) and records each request it read.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
  public:
    enum class Mode {
        Answer,          // reads the request, sends the answer bytes, closes
        NeverAnswer,     // reads the request and keeps the connection open without a byte
        BadCertificate,  // TLS with a self-signed certificate; the answer follows a (failed) handshake
    };
    explicit LoopbackServer(std::string answer, Mode mode = Mode::Answer);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path ("https://" in BadCertificate mode).
    std::string url(const std::string& path = "") const;
    // Each request read so far, whole: request line, headers, body.
    std::vector<std::string> requests() const;
    // Waits until `count` requests have been read, without stepping the game
    // (so no answer is delivered meanwhile); false after `maxSeconds` of real time.
    bool waitForRequests(size_t count, double maxSeconds = 60.0) const;
    // The answer for connections from now on.
    void setAnswer(std::string answer);

    // "HTTP/1.1 STATUS Reason" with Content-Length and Connection: close, then the body.
    static std::string answer(int status, const std::string& body,
                              const std::string& contentType = "application/json");
    // A port nothing listens on (it was bound, then closed).
    static int closedPort();

  private:
    void run();
    void serve(int fd);

    Mode mode_;
    int listenFd_ = -1;
    int stopFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable read_;  // a request was read
    std::string answer_;
    std::vector<std::string> requests_;
    std::vector<int> held_;
    struct Tls;
    std::unique_ptr<Tls> tls_;
    std::thread thread_;
};

}  // namespace testsupport
