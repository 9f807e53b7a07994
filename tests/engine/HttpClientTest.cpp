// The HTTP client against a server on loopback: what counts as an answer,
// delivery on the main thread in a later frame, limits, cancelling.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/EngineFixture.h"
#include "common/LoopbackServer.h"
#include "engine/HttpClient.h"

using namespace engine;
using testsupport::LoopbackServer;

namespace {

class HttpClientTest : public testsupport::EngineFixture {
  protected:
    // The client is a single instance shared by the tests, so limits set by one test must not
    // carry over to the next.
    void SetUp() override {
        EngineFixture::SetUp();
        HttpClient::getInstance().setLimits(HttpLimits{});
    }
    // Shutdown comes first, so that requests still under way are dropped before the limits are
    // restored and the engine fixture is taken down.
    void TearDown() override {
        HttpClient::getInstance().shutdown();
        HttpClient::getInstance().setLimits(HttpLimits{});
        EngineFixture::TearDown();
    }
    // Sends and steps until the answer; the answer and the frames it took.
    struct Outcome {
        HttpResponse response;
        int frames = 0;
        bool onMainThread = false;
    };
    // The result lives in shared pointers, not in locals captured by reference, because the
    // callback could still run after the wait has given up and this function has returned.
    Outcome fetch(HttpRequest request) {
        auto got = std::make_shared<std::optional<HttpResponse>>();
        auto onMain = std::make_shared<bool>(false);
        const auto mainThread = std::this_thread::get_id();
        HttpClient::getInstance().send(std::move(request),
                                       [got, onMain, mainThread](HttpClient*, const HttpResponse& r) {
                                           *got = r;
                                           *onMain = std::this_thread::get_id() == mainThread;
                                       });
        // No step has run yet, so an answer here would mean the callback was called from within
        // send().
        EXPECT_FALSE(*got) << "answered inside send()";
        Outcome o;
        o.frames = stepUntil([&] { return got->has_value(); });
        // If the wait ended without an answer, the response keeps its default value and the
        // caller's checks decide.
        if (*got) o.response = **got;
        o.onMainThread = *onMain;
        return o;
    }
    static HttpRequest get(const std::string& url) { return HttpRequest{HttpRequest::Method::Get, url, ""}; }
};

struct TransportCase {
    const char* name;
    std::string answer;  // what the server sends
    LoopbackServer::Mode mode;
    long code;          // the expected response code (0: nothing received)
    std::string body;   // the expected body
    const char* error;  // a part of the expected error ("" when an answer came)
};

// Exactly 1048576 bytes, the body limit that the expected error text names. The cases send this
// much, and then one byte more.
const std::string kMiB(1024 * 1024, 'a');

class HttpTransport : public HttpClientTest, public ::testing::WithParamInterface<TransportCase> {};

// A response code of 0 stands for no answer, and the other checks hang on it: with a code, the
// request succeeded and has no error; without one, it failed and the error says why.
TEST_P(HttpTransport, ClassifiesWhatTheServerSends) {
    const TransportCase& c = GetParam();
    HttpLimits limits;
    limits.totalTimeoutSeconds = 0.5;  // only the silent server needs it
    HttpClient::getInstance().setLimits(limits);
    LoopbackServer server(c.answer, c.mode);
    const Outcome o = fetch(get(server.url("/x")));
    EXPECT_TRUE(o.onMainThread);
    // Delivery takes at least one frame even when the server answers at once.
    EXPECT_GE(o.frames, 1);
    EXPECT_EQ(o.response.responseCode, c.code);
    EXPECT_EQ(o.response.body, c.body);
    // Success means that an answer arrived, whatever its status, so a 503 or an unfollowed 302
    // counts as well.
    EXPECT_EQ(o.response.succeeded(), c.code != 0);
    if (c.code != 0)
        EXPECT_EQ(o.response.error, "");
    else
        EXPECT_NE(o.response.error.find(c.error), std::string::npos) << o.response.error;
    // A request leaves the pending count once its callback has been called, after a failure too.
    EXPECT_EQ(HttpClient::getInstance().getPendingCount(), 0u);
}

// The size limit is tried on both paths: with a length announced in the header, and with a body
// that simply runs until the connection closes. In the case cut short, 7 of the 100 announced
// bytes arrive, and the partial body is not handed on. Error fragments such as "imeout" leave out
// the first letter, so that they match whether or not the message capitalises it.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpTransport,
    ::testing::Values(
        TransportCase{"ok", LoopbackServer::answer(200, "{\"a\":1}"), LoopbackServer::Mode::Answer, 200,
                      "{\"a\":1}", ""},
        TransportCase{"otherStatusIsStillAnAnswer", LoopbackServer::answer(503, "busy"),
                      LoopbackServer::Mode::Answer, 503, "busy", ""},
        TransportCase{"redirectIsNotFollowed",
                      "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
                      LoopbackServer::Mode::Answer, 302, "", ""},
        TransportCase{"exactlyTheLimit", LoopbackServer::answer(200, kMiB), LoopbackServer::Mode::Answer, 200,
                      kMiB, ""},
        TransportCase{"overTheLimitAnnounced", LoopbackServer::answer(200, kMiB + "b"),
                      LoopbackServer::Mode::Answer, 0, "", "larger than 1048576 bytes"},
        TransportCase{"overTheLimitUnannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kMiB + "b",
                      LoopbackServer::Mode::Answer, 0, "", "larger than 1048576 bytes"},
        TransportCase{"bodyCutShort", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"ads\":",
                      LoopbackServer::Mode::Answer, 0, "", "ransfer"},
        TransportCase{"notHttp", "hello\r\n", LoopbackServer::Mode::Answer, 0, "", ""},
        TransportCase{"silentServerTimesOut", "", LoopbackServer::Mode::NeverAnswer, 0, "", "imeout"},
        TransportCase{"untrustedCertificate", LoopbackServer::answer(200, "{}"),
                      LoopbackServer::Mode::BadCertificate, 0, "", "certificate"}),
    [](const auto& info) { return std::string(info.param.name); });

// The port has no listener, so the failure comes from connecting, before any HTTP is exchanged.
TEST_F(HttpClientTest, ARefusedConnectionIsNoAnswer) {
    const Outcome o = fetch(get("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/"));
    EXPECT_EQ(o.response.responseCode, 0);
    EXPECT_NE(o.response.error.find("onnect"), std::string::npos) << o.response.error;
}

TEST_F(HttpClientTest, APostSendsItsFormBodyAndNoHeadersOfTheGamesOwn) {
    LoopbackServer server(LoopbackServer::answer(200, "ok"));
    const Outcome o = fetch(HttpRequest{HttpRequest::Method::Post, server.url("/advertisement/ads/list"),
                                        "platform=Android&package_name=org.example"});
    EXPECT_EQ(o.response.responseCode, 200);
    // Asserted, not just expected, because the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string r = server.requests()[0];
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix without scanning the rest.
    EXPECT_EQ(r.rfind("POST /advertisement/ads/list HTTP/1.1\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << r;
    const std::string body = "platform=Android&package_name=org.example";
    // The form body must be the last thing sent, unchanged, with its & and = not escaped again.
    EXPECT_EQ(r.substr(r.size() - body.size()), body);
    EXPECT_EQ(r.find("User-Agent"), std::string::npos) << r;
}

// fetch() also requires that this failure arrives through the callback in a later frame, even
// though no server is ever contacted.
TEST_F(HttpClientTest, AnUnsupportedSchemeIsNoAnswer) {
    const Outcome o = fetch(get("ftp://127.0.0.1/"));
    EXPECT_EQ(o.response.responseCode, 0);
    EXPECT_FALSE(o.response.error.empty());
}

TEST_F(HttpClientTest, CancelledAndShutDownRequestsNeverCallBack) {
    // Two servers give the two states a cancel must handle: a request still waiting on the
    // network, and one whose answer may have arrived but has not been delivered.
    LoopbackServer silent("", LoopbackServer::Mode::NeverAnswer);
    LoopbackServer quick(LoopbackServer::answer(200, "late"));
    int calls = 0;
    auto count = [&](HttpClient*, const HttpResponse&) { ++calls; };
    HttpClient& client = HttpClient::getInstance();
    client.send(get(silent.url()), count);
    client.send(get(quick.url()), count);
    // The count stays at 2 even if the quick answer is already in, as nothing has stepped since
    // and an answer counts as pending until it is delivered.
    EXPECT_EQ(client.getPendingCount(), 2u);
    // The quick answer may already wait in the task queue; it is dropped too.
    // (Waiting by stepping would let a step run its callback before the cancel.)
    ASSERT_TRUE(quick.waitForRequests(1));
    client.cancelAll();
    EXPECT_EQ(client.getPendingCount(), 0u);
    // A few frames give a callback left in the queue the chance to run and be counted.
    step(3);
    EXPECT_EQ(calls, 0);

    // Still usable, and a shutdown with a request under way returns and drops it.
    const Outcome o = fetch(get(quick.url()));
    EXPECT_EQ(o.response.body, "late");
    client.send(get(silent.url()), count);
    ASSERT_TRUE(silent.waitForRequests(2));
    client.shutdown();
    step(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
