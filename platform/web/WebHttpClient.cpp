// engine::HttpClient in the browser: each request is a fetch() of the page's
// (platform/web/quillimar.js), with the same limits and the same failure
// path as the desktop's libcurl client. Built into the engine in place of
// engine/HttpClient.cpp.
//
// Differences the browser imposes: the connect time-out bounds the wait for
// the answer's headers (a page cannot see a connection apart from its
// answer); a redirect cannot be read, so it is a failure ("redirected")
// rather than its 3xx status; and a server on another origin must allow the
// page's origin (CORS), or the request fails ("cannot reach ...").

#include <emscripten.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/HttpClient.h"

extern "C" {
void quillimar_web_fetch(int id, int post, const char* url, const char* body, int bodyLength,
                         double connectMs, double totalMs, double maxBytes);
void quillimar_web_fetch_abort_all();
}

namespace engine {

struct HttpClient::State {
    // The callbacks of the requests not yet answered.
    std::map<int, HttpClient::Callback> callbacks;
    int nextId = 1;
};

namespace {

std::shared_ptr<HttpClient::State>& clientState() {
    static std::shared_ptr<HttpClient::State> state;
    return state;
}

void deliver(int id, HttpResponse response) {
    auto answer = std::make_shared<HttpResponse>(std::move(response));
    // On the main thread already, but never inside send() and always at the
    // start of a step, as the desktop client answers.
    Director::postTask([id, answer] {
        const std::shared_ptr<HttpClient::State>& state = clientState();
        auto it = state->callbacks.find(id);
        if (it == state->callbacks.end()) return;  // dropped by cancelAll() or shutdown()
        HttpClient::Callback callback = std::move(it->second);
        state->callbacks.erase(it);
        if (callback) callback(&HttpClient::getInstance(), *answer);
    });
}

}  // namespace

HttpClient::HttpClient() : state_(std::make_shared<State>()) {
    clientState() = state_;
}

HttpClient& HttpClient::getInstance() {
    static HttpClient* instance = new HttpClient;
    return *instance;
}

void HttpClient::send(HttpRequest request, Callback callback) {
    const int id = state_->nextId++;
    state_->callbacks.emplace(id, std::move(callback));
    const bool http = request.url.rfind("http://", 0) == 0 || request.url.rfind("https://", 0) == 0;
    if (!http) {
        deliver(id, HttpResponse{0, {}, "not an http or https address: " + request.url});
        return;
    }
    quillimar_web_fetch(id, request.method == HttpRequest::Method::Post ? 1 : 0, request.url.c_str(),
                        request.body.data(), static_cast<int>(request.body.size()),
                        limits_.connectTimeoutSeconds * 1000.0, limits_.totalTimeoutSeconds * 1000.0,
                        static_cast<double>(limits_.maxBodyBytes));
}

void HttpClient::setLimits(const HttpLimits& limits) {
    limits_ = limits;
}

HttpLimits HttpClient::getLimits() const {
    return limits_;
}

void HttpClient::cancelAll() {
    state_->callbacks.clear();
    quillimar_web_fetch_abort_all();
}

void HttpClient::shutdown() {
    cancelAll();
}

size_t HttpClient::getPendingCount() const {
    return state_->callbacks.size();
}

// The page's answer to request `id`: a complete body and its status, or
// status 0 and why not.
extern "C" EMSCRIPTEN_KEEPALIVE void quillimar_web_fetch_done(int id, int status, const char* body,
                                                              int bodyLength, const char* error) {
    HttpResponse r;
    r.responseCode = status;
    if (status != 0 && body) r.body.assign(body, static_cast<size_t>(bodyLength));
    if (status == 0) r.error = error ? error : "no answer";
    deliver(id, std::move(r));
}

}  // namespace engine
