#pragma once
// The HTTP client: one request at a time or many, each sent on the client's
// worker thread, each answered once on the main thread.
//
// send() returns at once. The completion callback runs on the main thread, at
// the start of a step after the one in which send() was called (through the
// director's task queue), never inside send(). Every request gets exactly one
// callback unless cancelAll() or shutdown() drops it first.
//
// The answer counts as received only when the whole of it arrived within the
// limits. Otherwise (no connection, a refused connection, a certificate that
// does not verify, a time-out, a body cut short, a body over maxBodyBytes)
// the response code is 0, the body is empty and `error` says why in one line.
// Redirects are not followed (the 3xx status is the answer). TLS certificates
// and host names are always verified against the system's certificates.
//
// Main thread only, except where a method says otherwise.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;   // with its scheme: http:// or https://
    std::string body;  // for Post: sent as it is, as application/x-www-form-urlencoded
};

struct HttpResponse {
    long responseCode = 0;  // the status of a complete answer; 0 when none was received
    std::string body;       // the complete body ("" when none)
    std::string error;      // why nothing was received ("" when an answer came)
    bool succeeded() const { return responseCode != 0; }
};

struct HttpLimits {
    double connectTimeoutSeconds = 10.0;
    double totalTimeoutSeconds = 20.0;
    size_t maxBodyBytes = 1024 * 1024;
};

class HttpClient {
  public:
    using Callback = std::function<void(HttpClient* client, const HttpResponse& response)>;

    // The process's client; never destroyed (call shutdown() before the process ends).
    static HttpClient& getInstance();

    void send(HttpRequest request, Callback callback);
    // Limits for requests sent from now on (tests make the time-outs short).
    void setLimits(const HttpLimits& limits);
    HttpLimits getLimits() const;
    // Drops every request under way and every answer not yet delivered: their
    // callbacks never run. Returns at once; the client stays usable.
    void cancelAll();
    // cancelAll(), then ends the worker thread. Returns promptly whatever the
    // network does (a worker stuck in the system's name lookup is left behind
    // and never touches the game again). A later send() starts a new worker.
    void shutdown();
    // Requests sent whose callback has not run yet (and was not dropped).
    size_t getPendingCount() const;

    struct State;

  private:
    HttpClient();
    std::shared_ptr<State> state_;
    HttpLimits limits_;
};

}  // namespace engine
