#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Director.h"

namespace engine {

namespace {

// A request as the worker sees it. Its callback stays on the main thread (in
// the state's table), so nothing the game captured is ever released on the worker.
struct Job {
    uint64_t id = 0;
    uint64_t generation = 0;
    HttpRequest request;
    HttpLimits limits;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// One worker thread and its curl multi handle. The handle is made by the
// main thread and cleaned up by the worker as it ends; `multi` is set to null
// (under the state's mutex) before that, so a wake-up never meets a freed handle.
struct Session {
    CURLM* multi = nullptr;
    bool stop = false;
    bool finished = false;
    std::deque<std::unique_ptr<Job>> incoming;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    if (job->body.size() + n > job->limits.maxBodyBytes) {
        job->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    job->body.append(data, n);
    return n;
}

long millis(double seconds) {
    return std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5));
}

void prepare(Job& job) {
    CURL* e = curl_easy_init();
    job.easy = e;
    if (!e) return;
    curl_easy_setopt(e, CURLOPT_URL, job.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);  // never wait for a name lookup when dropped
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(job.limits.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(job.limits.totalTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    if (job.request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, job.request.body.c_str());
    }
}

HttpResponse finish(Job& job, CURLcode result) {
    HttpResponse r;
    if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &code);
        r.responseCode = code;
        r.body = std::move(job.body);
        if (code == 0) r.error = "no HTTP status in the answer";
        return r;
    }
    if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        r.error = "the answer is larger than " + std::to_string(job.limits.maxBodyBytes) + " bytes";
    else if (job.errorText[0])
        r.error = std::string(curl_easy_strerror(result)) + ": " + job.errorText;
    else
        r.error = curl_easy_strerror(result);
    return r;
}

}  // namespace

struct HttpClient::State {
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t generation = 0;           // a cancel starts a new one; older requests are dropped
    std::shared_ptr<Session> session;  // the current worker, if any
    // Main thread only: the callbacks of the requests not yet answered.
    std::map<uint64_t, HttpClient::Callback> callbacks;
    uint64_t nextId = 1;
    std::thread worker;  // main thread only: the current session's thread
};

namespace {

void deliver(const std::shared_ptr<HttpClient::State>& state, std::unique_ptr<Job> job,
             HttpResponse response) {
    auto answer = std::make_shared<HttpResponse>(std::move(response));
    const uint64_t id = job->id;
    Director::postTask([state, id, answer] {
        auto it = state->callbacks.find(id);
        if (it == state->callbacks.end()) return;  // dropped by cancelAll() or shutdown()
        HttpClient::Callback callback = std::move(it->second);
        state->callbacks.erase(it);
        if (callback) callback(&HttpClient::getInstance(), *answer);
    });
}

void work(std::shared_ptr<HttpClient::State> state, std::shared_ptr<Session> session) {
    CURLM* multi = session->multi;
    std::vector<std::unique_ptr<Job>> active;
    auto drop = [&](std::vector<std::unique_ptr<Job>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        return active.erase(it);
    };
    for (;;) {
        std::deque<std::unique_ptr<Job>> fresh;
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (session->stop) break;
            fresh.swap(session->incoming);
            generation = state->generation;
        }
        for (auto it = active.begin(); it != active.end();)
            it = (*it)->generation != generation ? drop(it) : it + 1;
        for (auto& job : fresh) {
            if (job->generation != generation) continue;
            prepare(*job);
            if (!job->easy) {
                deliver(state, std::move(job), HttpResponse{0, {}, "cannot start a request"});
                continue;
            }
            curl_multi_add_handle(multi, job->easy);
            active.push_back(std::move(job));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(), [&](const std::unique_ptr<Job>& j) {
                return j->easy == msg->easy_handle;
            });
            if (it == active.end()) continue;
            HttpResponse response = finish(**it, msg->data.result);
            std::unique_ptr<Job> job = std::move(*it);
            active.erase(it);
            curl_multi_remove_handle(multi, job->easy);
            curl_easy_cleanup(job->easy);
            job->easy = nullptr;
            deliver(state, std::move(job), std::move(response));
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    while (!active.empty()) drop(active.begin());
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        session->multi = nullptr;
    }
    curl_multi_cleanup(multi);
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        session->finished = true;
    }
    state->changed.notify_all();
}

}  // namespace

HttpClient::HttpClient() : state_(std::make_shared<State>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient& HttpClient::getInstance() {
    static HttpClient* instance = new HttpClient;
    return *instance;
}

void HttpClient::send(HttpRequest request, Callback callback) {
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->limits = limits_;
    job->id = state_->nextId++;
    state_->callbacks.emplace(job->id, std::move(callback));
    std::lock_guard<std::mutex> lock(state_->mutex);
    job->generation = state_->generation;
    if (!state_->session) {
        CURLM* multi = curl_multi_init();
        if (!multi) {
            deliver(state_, std::move(job), HttpResponse{0, {}, "cannot start a request"});
            return;
        }
        auto session = std::make_shared<Session>();
        session->multi = multi;
        state_->session = session;
        state_->worker = std::thread(work, state_, session);
    }
    state_->session->incoming.push_back(std::move(job));
    curl_multi_wakeup(state_->session->multi);
}

void HttpClient::setLimits(const HttpLimits& limits) {
    limits_ = limits;
}

HttpLimits HttpClient::getLimits() const {
    return limits_;
}

void HttpClient::cancelAll() {
    state_->callbacks.clear();
    std::lock_guard<std::mutex> lock(state_->mutex);
    ++state_->generation;
    if (state_->session) {
        state_->session->incoming.clear();
        if (state_->session->multi) curl_multi_wakeup(state_->session->multi);
    }
}

void HttpClient::shutdown() {
    state_->callbacks.clear();
    std::unique_lock<std::mutex> lock(state_->mutex);
    ++state_->generation;
    std::shared_ptr<Session> session = std::move(state_->session);
    if (!session) return;
    session->stop = true;
    session->incoming.clear();
    if (session->multi) curl_multi_wakeup(session->multi);
    // The worker leaves its poll at once; only a name lookup under way could
    // hold it, and that is not waited for past this bound.
    const bool finished =
        state_->changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return session->finished; });
    lock.unlock();
    // A finished worker has only its thread's end left, where the TLS library
    // frees what it keeps for the thread (error queue, random generators).
    // Waiting for that keeps it ahead of the process exit: the library's exit
    // handler would make that memory impossible to free, and leaked.
    if (finished)
        state_->worker.join();
    else
        state_->worker.detach();
}

size_t HttpClient::getPendingCount() const {
    return state_->callbacks.size();
}

}  // namespace engine
