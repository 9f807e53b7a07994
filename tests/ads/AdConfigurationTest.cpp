// The ad configuration: stored orders and defaults, the request, and the
// server's answers against a real HTTP server on loopback; then the hostile
// answers, which all leave everything as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdConfiguration.h"
#include "common/LoopbackServer.h"

using testsupport::LoopbackServer;
using Names = std::vector<std::string>;

namespace {

// Base of the tests that start an AdNetwork. The first getInstance() call loads the stored orders
// and timer, or the defaults, and writes defaults back; it also sends the request when a server is
// set. Settings and stored values must therefore be prepared before it, while the outcome arrives
// only as frames are stepped. Results are read from the global orders, the store, stdout and the
// log.
class AdConfiguration : public adstest::AdsFixture {
  protected:
    // Starts the game's ad network against `server` and waits for its answer.
    void startAgainst(const LoopbackServer& server) {
        // Both settings go in before getInstance(), which builds the request from them.
        settings().set("ads.server", server.url());
        settings().set("app.package", "org.quillimar.game");
        AdNetwork::getInstance();
        stepUntilAnswered();
    }
    // A later start of the application: same store, a fresh AdNetwork.
    void restart() {
        // Without the reset getInstance() would hand back the running instance and read nothing
        // from the store. Draining stdout keeps the earlier outcome out of later checks.
        ads::resetAdNetwork();
        takeStdout();
    }
    // Entry keys count from 1, as in "rewardAdSequence_1". The fallback text tells an absent key
    // from a stored empty name.
    std::string entry(const char* order, int i) {
        return store().getStringForKey(std::string(order) + "_" + std::to_string(i), "<missing>");
    }
    // The fallback -99 keeps an absent count apart from a stored 0.
    int counter(const char* order) { return store().getIntegerForKey(std::string(order) + "_counter", -99); }
};

TEST_F(AdConfiguration, FirstStartWithoutNetworkStoresAndUsesTheDefaults) {
    // A port nobody listens on makes the connection fail at once, without a wait for a time-out.
    settings().set("ads.server", "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()));
    AdNetwork::getInstance();
    stepUntilAnswered();
    // Comparing the whole output also proves that the outcome is reported just once.
    EXPECT_EQ(takeStdout(), "Failed\n");
    EXPECT_EQ(bannerAdSequence, (Names{"ADMOB", "APPLOVIN"}));
    EXPECT_EQ(intertialAdSequence, (Names{"ADMOB", "UNITY", "APPLOVIN"}));
    EXPECT_EQ(rewardAdSequence, (Names{"ADMOB", "UNITY", "APPLOVIN"}));
    // The defaults are in the store too, so a later start finds them as a stored order.
    EXPECT_EQ(counter("bannerAdSequence"), 2);
    EXPECT_EQ(counter("intertialAdSequence"), 3);
    EXPECT_EQ(counter("rewardAdSequence"), 3);
    EXPECT_EQ(entry("rewardAdSequence", 3), "APPLOVIN");
    EXPECT_EQ(store().getIntegerForKey("AD_SHOW_COUNTER"), 25);
    EXPECT_EQ(AD_SHOW_COUNTER, 25);
    // The failure's log: why, the banner and interstitial orders (from 0), the timer.
    for (const char* line :
         {"Get Ad Values Call", "Banner Ad Sequence 0 : ADMOB", "Banner Ad Sequence 1 : APPLOVIN",
          "Intertial Ad Sequence 2 : APPLOVIN", "AdCounter : 25"})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_TRUE(logged("Ad configuration: ")) << "no line says why";
    // The failure log leaves out the reward order, whereas a success logs it, as the request test
    // below checks.
    EXPECT_FALSE(logged("Reward Ad Sequence"));
}

// The saved count of an order sizes the list read back: a count no answer
// could have stored (here 2,000,000,000, which would read that many keys)
// counts as no stored order.
TEST_F(AdConfiguration, AnOutOfRangeStoredCountGivesTheDefaults) {
    store().setIntegerForKey("rewardAdSequence_counter", 2000000000);
    // One count lies above the accepted range and one below it, so both ends are covered.
    store().setIntegerForKey("bannerAdSequence_counter", -4);
    store().flush();
    AdNetwork::getInstance();
    // No frame is stepped before these checks: the stored orders are read inside getInstance()
    // itself.
    EXPECT_EQ(rewardAdSequence, (Names{"ADMOB", "UNITY", "APPLOVIN"}));
    EXPECT_EQ(bannerAdSequence, (Names{"ADMOB", "APPLOVIN"}));
    // The bad count has been overwritten with that of the three defaults, so the next start does
    // not meet it again.
    EXPECT_EQ(counter("rewardAdSequence"), 3);
}

TEST_F(AdConfiguration, WithoutAServerNothingIsSentAndTheOutcomeIsAFailure) {
    AdNetwork::getInstance();
    // With no address to send to, no request is queued, yet the failure still arrives through the
    // usual path one frame later.
    EXPECT_EQ(engine::HttpClient::getInstance().getPendingCount(), 0u);
    EXPECT_EQ(takeStdout(), "") << "the failure comes in a later frame";
    step();
    EXPECT_EQ(takeStdout(), "Failed\n");
    EXPECT_TRUE(logged("no ad-configuration server is set (ads.server)"));
    EXPECT_EQ(rewardAdSequence, (Names{"ADMOB", "UNITY", "APPLOVIN"}));
}

TEST_F(AdConfiguration, TheRequestIsAFormPostToTheListEndpoint) {
    // The empty body is accepted as a success that changes nothing, which lets this test look at
    // the request alone.
    LoopbackServer server(LoopbackServer::answer(200, ""));
    settings().set("ads.server", server.url() + "/");  // a trailing slash is not doubled
    settings().set("app.package", "org.quillimar.game");
    AdNetwork::getInstance();
    stepUntilAnswered();
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string r = server.requests()[0];
    // rfind with position 0 can match only at the start, so this checks the complete request line,
    // including the single slash before "advertisement".
    EXPECT_EQ(r.rfind("POST /advertisement/ads/list HTTP/1.1\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos) << r;
    const std::string body = "platform=Android&package_name=org.quillimar.game";
    // The form body is the tail of the raw request. Comparing exactly its length from the end
    // proves that nothing follows it.
    EXPECT_EQ(r.substr(r.size() - body.size()), body);
    // An empty body with status 200 changes nothing and succeeds.
    EXPECT_EQ(takeStdout(), "Succeeded\n");
    EXPECT_TRUE(logged("Reward Ad Sequence 0 : ADMOB"));
}

// One answer and what it leaves behind, after a first start with the defaults.
struct AnswerCase {
    const char* name;
    std::string body;
    std::function<void(AdConfiguration&)> check;
};

// The lambdas of the cases are not members, so the using lines make the protected helpers public
// for them. Their static_cast to Answers is valid because the test body passes *this, an object
// derived from Answers.
class Answers : public AdConfiguration, public ::testing::WithParamInterface<AnswerCase> {
  public:
    using AdConfiguration::counter;
    using AdConfiguration::entry;
    using AdConfiguration::store;
};

TEST_P(Answers, LeaveTheOrdersAndTheStoreAsTheAnswerSays) {
    LoopbackServer server(LoopbackServer::answer(200, GetParam().body));
    // The orders start from the defaults, and the server object has to outlive the wait for its
    // answer.
    startAgainst(server);
    EXPECT_EQ(takeStdout(), "Succeeded\n");
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Answers,
    ::testing::Values(
        AnswerCase{"unityThenAdmob",
                   R"({"status":1,"message":"ok","ads":{"id":"7","adTimer":"30",
                       "rewardedAdSequence":[{"ad_name":"UNITY","ad_id":"u"},{"ad_name":"ADMOB","ad_id":"a"}]}})",
                   [](AdConfiguration& t) {
                       auto& a = static_cast<Answers&>(t);
                       EXPECT_EQ(rewardAdSequence, (Names{"UNITY", "ADMOB"}));
                       EXPECT_EQ(a.counter("rewardAdSequence"), 2);
                       EXPECT_EQ(a.entry("rewardAdSequence", 1), "UNITY");
                       EXPECT_EQ(a.entry("rewardAdSequence", 2), "ADMOB");
                       // The orders the answer lacks keep their entries and are stored again.
                       EXPECT_EQ(bannerAdSequence, (Names{"ADMOB", "APPLOVIN"}));
                       // The answer has no banner order, so the two default entries and their
                       // count stay.
                       EXPECT_EQ(a.counter("bannerAdSequence"), 2);
                       EXPECT_EQ(AD_SHOW_COUNTER, 30);
                       EXPECT_EQ(a.store().getIntegerForKey("AD_SHOW_COUNTER"), 30);
                   }},
        AnswerCase{
            "entryWithoutAdName",
            R"({"ads":{"adTimer":"40","bannerAdSequence":[{"ad_id":"x"},{"ad_name":5},{"ad_name":"ADMOB"}]}})",
            [](AdConfiguration& t) {
                auto& a = static_cast<Answers&>(t);
                // A missing name and a name that is a number both become the placeholder. The
                // entries keep their places, so the order still has three.
                EXPECT_EQ(bannerAdSequence, (Names{"ad_name Not Set", "ad_name Not Set", "ADMOB"}));
                EXPECT_EQ(a.entry("bannerAdSequence", 1), "ad_name Not Set");
                EXPECT_EQ(AD_SHOW_COUNTER, 40);
            }},
        AnswerCase{"adTimerWithoutDigits", R"({"ads":{"adTimer":"soon"}})",
                   [](AdConfiguration& t) {
                       auto& a = static_cast<Answers&>(t);
                       // Text without leading digits counts as 0, unlike a timer that is absent or
                       // not text, which gives -1 in the next case.
                       EXPECT_EQ(AD_SHOW_COUNTER, 0);
                       EXPECT_EQ(a.store().getIntegerForKey("AD_SHOW_COUNTER", -99), 0);
                   }},
        AnswerCase{"adTimerMissingOrNotText", R"({"ads":{"adTimer":40}})",
                   [](AdConfiguration& t) {
                       // The 40 is a JSON number here, not a string, so its value is not taken.
                       EXPECT_EQ(AD_SHOW_COUNTER, -1);
                       EXPECT_EQ(static_cast<Answers&>(t).store().getIntegerForKey("AD_SHOW_COUNTER"), -1);
                   }},
        AnswerCase{"membersInAnyLetterCase",
                   R"({"ADS":{"ADTIMER":"12","RewardedAdSequence":[{"AD_NAME":"STARTAPP"}],
                       "bannerADsequence":[{"Ad_Name":"UNITY"}]}})",
                   [](AdConfiguration&) {
                       // Each member name differs in case from the usual spelling, from the outer
                       // object down to the name inside an entry.
                       EXPECT_EQ(AD_SHOW_COUNTER, 12);
                       EXPECT_EQ(rewardAdSequence, (Names{"STARTAPP"}));
                       EXPECT_EQ(bannerAdSequence, (Names{"UNITY"}));
                   }},
        AnswerCase{
            "firstOfDuplicateMembersWins",
            R"({"ads":{"adTimer":"11","AdTimer":"99","rewardedAdSequence":[{"ad_name":"UNITY","AD_NAME":"ADMOB"}],
                       "rewardedadsequence":[]},"ads":{"adTimer":"77"}})",
            [](AdConfiguration&) {
                // 11 wins over the 99 spelled differently in the same object and over the 77 in a
                // second "ads". In the order, UNITY wins over the later ADMOB, and the later empty
                // array does not empty the list.
                EXPECT_EQ(AD_SHOW_COUNTER, 11);
                EXPECT_EQ(rewardAdSequence, (Names{"UNITY"}));
            }},
        AnswerCase{"emptyArrayEmptiesTheOrder", R"({"ads":{"adTimer":"25","rewardedAdSequence":[]}})",
                   [](AdConfiguration& t) {
                       auto& a = static_cast<Answers&>(t);
                       // An empty array is a real answer and replaces the order, while a missing
                       // one would have kept it.
                       EXPECT_TRUE(rewardAdSequence.empty());
                       EXPECT_EQ(a.counter("rewardAdSequence"), 0);
                       // Until the next start a rewarded video fails at once.
                       AdNetwork::getInstance()->showRewardAd();
                       EXPECT_EQ(AdNetwork::getInstance()->rewardAdState, 2);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdConfiguration, AShorterAnswerLeavesTheOlderEntryKeysUnread) {
    LoopbackServer server(LoopbackServer::answer(
        200,
        R"({"ads":{"adTimer":"25","rewardedAdSequence":[{"ad_name":"UNITY"},{"ad_name":"ADMOB"},{"ad_name":"STARTAPP"}]}})"));
    startAgainst(server);
    // Three entry keys now exist, which the one-entry answer below will not fully overwrite.
    EXPECT_EQ(counter("rewardAdSequence"), 3);

    restart();
    server.setAnswer(LoopbackServer::answer(
        200, R"({"ads":{"adTimer":"25","rewardedAdSequence":[{"ad_name":"APPLOVIN"}]}})"));
    startAgainst(server);
    EXPECT_EQ(rewardAdSequence, (Names{"APPLOVIN"}));
    EXPECT_EQ(counter("rewardAdSequence"), 1);
    // Only key 1 and the count were written again. The old keys 2 and 3 remain, harmless because
    // the count of 1 limits what is read back.
    EXPECT_EQ(entry("rewardAdSequence", 2), "ADMOB");
    EXPECT_EQ(entry("rewardAdSequence", 3), "STARTAPP");

    // The next start reads one entry only, whatever the server then does.
    restart();
    // With no server nothing can be fetched, so the order checked below must come from the store.
    settings().set("ads.server", "");
    AdNetwork::getInstance();
    EXPECT_EQ(rewardAdSequence, (Names{"APPLOVIN"}));
}

TEST_F(AdConfiguration, AStoredTimerBelowOneAndAnEmptyStoredOrderGiveTheDefaultsAtTheNextStart) {
    LoopbackServer server(
        LoopbackServer::answer(200, R"({"ads":{"adTimer":"none","rewardedAdSequence":[]}})"));
    startAgainst(server);
    // "none" has no digits and is stored as 0 by this start; the replacement happens only at the
    // next one.
    EXPECT_EQ(store().getIntegerForKey("AD_SHOW_COUNTER", -99), 0);

    restart();
    settings().set("ads.server", "");
    AdNetwork::getInstance();
    // Neither the 0 nor the empty order survives a start: both are replaced by defaults, which are
    // also written back.
    EXPECT_EQ(AD_SHOW_COUNTER, 25);
    EXPECT_EQ(store().getIntegerForKey("AD_SHOW_COUNTER"), 25);
    EXPECT_EQ(rewardAdSequence, (Names{"ADMOB", "UNITY", "APPLOVIN"}));
    EXPECT_EQ(counter("rewardAdSequence"), 3);
}

TEST_F(AdConfiguration, AStoredEntryThatIsMissingReadsAsAnEmptyName) {
    // The count of 2 is in range, so it is believed, although only key 1 exists. The gap becomes
    // an empty name; the list is neither shortened nor replaced by the defaults.
    store().setIntegerForKey("rewardAdSequence_counter", 2);
    store().setStringForKey("rewardAdSequence_1", "UNITY");
    AdNetwork::getInstance();
    EXPECT_EQ(rewardAdSequence, (Names{"UNITY", ""}));
}

// --- Hostile answers -----------------------------------------------------------------------

struct HostileCase {
    const char* name;
    LoopbackServer::Mode mode;
    std::string answer;
    bool refused = false;  // no server at the address at all
};

class HostileAnswers : public AdConfiguration, public ::testing::WithParamInterface<HostileCase> {};

// Well-formed JSON whose timer and order would both be applied if it were accepted, so its size
// alone is the reason for the failure.
const std::string kFiveMiB = R"({"ads":{"adTimer":"1","rewardedAdSequence":[{"ad_name":"UNITY"}],"pad":")" +
                             std::string(5 * 1024 * 1024, 'p') + "\"}}";

TEST_P(HostileAnswers, TakeTheFailurePathAndKeepEverything) {
    const HostileCase& c = GetParam();
    // An earlier start stored a configuration of its own.
    store().setIntegerForKey("AD_SHOW_COUNTER", 40);
    store().setIntegerForKey("rewardAdSequence_counter", 2);
    store().setStringForKey("rewardAdSequence_1", "UNITY");
    store().setStringForKey("rewardAdSequence_2", "ADMOB");
    engine::HttpLimits limits;
    // Has to be set before getInstance() sends the request.
    limits.totalTimeoutSeconds = 1.0;  // the silent server's time-out, without a 20 s wait
    engine::HttpClient::getInstance().setLimits(limits);

    LoopbackServer server(c.answer, c.mode);
    // A refused case still has a server running, but the request goes to a closed port instead.
    settings().set("ads.server", c.refused
                                     ? "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort())
                                     : server.url());
    AdNetwork::getInstance();
    // Taken after getInstance(), whose own writes would otherwise count as changes, and before any
    // frame is stepped.
    const std::vector<std::string> before = storeSnapshot();  // what init() itself stored
    if (c.mode == LoopbackServer::Mode::NeverAnswer) {
        // The game goes on while the request waits: frames are stepped with the request still open.
        stepUntil([&] { return server.requests().size() == 1; });
        step(10);
        EXPECT_EQ(engine::HttpClient::getInstance().getPendingCount(), 1u);
    }
    stepUntilAnswered();

    EXPECT_EQ(takeStdout(), "Failed\n");
    // Compares the entire store, so a write to an unrelated key would fail the test too.
    EXPECT_EQ(storeSnapshot(), before);
    EXPECT_EQ(rewardAdSequence, (Names{"UNITY", "ADMOB"}));
    EXPECT_EQ(AD_SHOW_COUNTER, 40);
    EXPECT_TRUE(logged("Ad configuration: ")) << "no line says why";
    // The failure path logs the timer still in use, the stored 40.
    EXPECT_TRUE(logged("AdCounter : 40"));
}

// Cases cover the connection, the status and the body. Many bodies carry the timer "1", so taking
// one by mistake would turn 40 into 1. Status 201 fails although it is a success code in HTTP, and
// the truncated body announces 500 bytes but ends early. In the two wrong-type order cases the
// timer beside the order is fine, yet the whole answer is dropped: nothing is applied in part. An
// entry that is a bare string is refused, whereas an object without a name gets the placeholder
// above.
INSTANTIATE_TEST_SUITE_P(
    Matrix, HostileAnswers,
    ::testing::Values(
        HostileCase{"timeOut", LoopbackServer::Mode::NeverAnswer, ""},
        HostileCase{"refusedConnection", LoopbackServer::Mode::Answer, "", true},
        HostileCase{"badCertificate", LoopbackServer::Mode::BadCertificate,
                    LoopbackServer::answer(200, R"({"ads":{"adTimer":"1"}})")},
        HostileCase{"status500", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(500, R"({"ads":{"adTimer":"1"}})")},
        HostileCase{"status201", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(201, R"({"ads":{"adTimer":"1"}})")},
        HostileCase{"redirect", LoopbackServer::Mode::Answer,
                    "HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"},
        HostileCase{"truncatedBody", LoopbackServer::Mode::Answer,
                    "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"ads\":{\"adTimer\":\"1\","},
        HostileCase{"notJson", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(200, "<html>Service Unavailable</html>", "text/html")},
        HostileCase{"notAnObject", LoopbackServer::Mode::Answer, LoopbackServer::answer(200, R"(["ads"])")},
        HostileCase{"noAdsObject", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(200, R"({"status":0,"message":"unknown package"})")},
        HostileCase{"adsOfTheWrongType", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(200, R"({"ads":"ADMOB,UNITY"})")},
        HostileCase{"orderOfTheWrongType", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(200, R"({"ads":{"adTimer":"1","rewardedAdSequence":"UNITY"}})")},
        HostileCase{"entryOfTheWrongType", LoopbackServer::Mode::Answer,
                    LoopbackServer::answer(200, R"({"ads":{"adTimer":"1","rewardedAdSequence":["UNITY"]}})")},
        HostileCase{"fiveMiBBody", LoopbackServer::Mode::Answer, LoopbackServer::answer(200, kFiveMiB)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The answer parser alone -------------------------------------------------------------------

TEST(AdTimer, ReadsLeadingDigitsWithAnOptionalSign) {
    // Leading spaces and one sign are accepted and reading stops at the first other character, so
    // "+12s" gives 12. Values beyond 32 bits stop at the nearest limit. The lowest one is written
    // as a subtraction because 2147483648 does not fit an int before the minus is applied.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"40", 40},
                 {"  -7", -7},
                 {"+12s", 12},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {"-", 0},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(ads::parseAdTimer(c.text), c.value) << c.text;
}

TEST(AdConfigurationParser, AnOrderLongerThanTheCapIsNoAnswer) {
    std::string entries;
    // The <= makes one entry more than the cap. Each entry is valid by itself, so the count alone
    // must cause the refusal.
    for (size_t i = 0; i <= ads::kMaxOrderEntries; ++i)
        entries += std::string(i ? "," : "") + R"({"ad_name":"ADMOB"})";
    std::string why;
    // The parser reports failure through its result and puts the reason into why, which has to
    // name the excess.
    EXPECT_FALSE(ads::parseAdConfiguration(R"({"ads":{"bannerAdSequence":[)" + entries + "]}}", &why));
    EXPECT_NE(why.find("more than"), std::string::npos) << why;
}

}  // namespace
