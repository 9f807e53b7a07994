/*
 * Serves HTTP connections on loopback from one background thread, one connection at a time. The
 * constructor opens the listening socket and starts run(), which passes each accepted connection
 * to serve(); that reads a request, records it, wakes waitForRequests and then answers according
 * to the mode. The test thread and the server thread share the answer and the request list under
 * one mutex. An eventfd tells the server thread to stop.
 */
#include "common/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

// A self-signed certificate for 127.0.0.1, made afresh for each server.
struct LoopbackServer::Tls {
    SSL_CTX* ctx = nullptr;
    Tls() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // An issuer equal to the subject and a signature by its own key make the certificate
        // self-signed. Signing comes last because the signature covers the fields set before it.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ~Tls() { SSL_CTX_free(ctx); }
};

LoopbackServer::LoopbackServer(std::string answer, Mode mode) : mode_(mode), answer_(std::move(answer)) {
    if (mode_ == Mode::BadCertificate) tls_ = std::make_unique<Tls>();
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    // Binding to port 0 let the kernel pick a free port, which is read back here.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    // Started last, because run() uses the descriptors and the TLS context without a lock.
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // Nothing reads this count back, so the descriptor stays readable and can end both a wait in
    // readRequest and the loop in run. The descriptors are closed after the join, once the thread
    // has finished with them.
    const uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listenFd_);
    ::close(stopFd_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(mode_ == Mode::BadCertificate ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LoopbackServer::waitForRequests(size_t count, double maxSeconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count runs from the server's start: after two requests, waiting for one more means
    // passing 3.
    return read_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                          [&] { return requests_.size() >= count; });
}

void LoopbackServer::setAnswer(std::string answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
}

std::string LoopbackServer::answer(int status, const std::string& body, const std::string& contentType) {
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

int LoopbackServer::closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void LoopbackServer::run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listening socket, so a stop wins over a connection still queued.
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) serve(fd);
        }
    }
}

namespace {

// Reads one request (headers and a Content-Length body); gives up when the
// peer closes or the server is stopped.
std::string readRequest(int fd, int stopFd, SSL* ssl) {
    std::string in;
    char buf[4096];
    for (;;) {
        const size_t end = in.find("\r\n\r\n");
        if (end != std::string::npos) {
            size_t length = 0;
            for (const char* h : {"Content-Length:", "content-length:"})
                if (const size_t at = in.find(h); at != std::string::npos && at < end)
                    length = std::strtoul(in.c_str() + at + std::strlen(h), nullptr, 10);
            // With the blank line at offset 80 and a Content-Length of 12, the request is complete
            // at 80 + 4 + 12 = 96 bytes. Without that header the length stays 0 and the blank line
            // ends the request.
            if (in.size() >= end + 4 + length) return in;
        }
        // Bytes OpenSSL has already decrypted are invisible to poll, which could then wait for
        // data that is already here.
        if (!ssl || SSL_pending(ssl) == 0) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents) return in;
        }
        const long n = ssl ? SSL_read(ssl, buf, sizeof buf) : ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return in;
        in.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

void LoopbackServer::serve(int fd) {
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(tls_->ctx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // the client refused the certificate, as it should
            SSL_free(ssl);
            ::close(fd);
            ERR_clear_error();
            return;
        }
    }
    const std::string request = readRequest(fd, stopFd_, ssl);
    std::string answer;
    {
        // The answer is copied under the lock and sent outside it, so a slow client does not hold
        // up requests() or setAnswer().
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        answer = answer_;
    }
    read_.notify_all();
    // Closing the descriptor would show the client an end of stream instead of silence, so it is
    // kept until the destructor.
    if (mode_ == Mode::NeverAnswer) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(fd);
        return;
    }
    size_t sent = 0;
    while (sent < answer.size()) {
        // Either call may take only part of the answer, so the loop goes on from the offset
        // reached. MSG_NOSIGNAL turns a write to a closed connection into an error return instead
        // of a SIGPIPE that would end the test process.
        const long n = ssl ? SSL_write(ssl, answer.data() + sent, static_cast<int>(answer.size() - sent))
                           : ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up (e.g. an answer too large)
        sent += static_cast<size_t>(n);
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace testsupport
