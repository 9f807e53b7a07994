// The secret settings never reach the log or standard output, whatever the
// ad code does with the settings around them.

#include <gtest/gtest.h>

#include <string>

#include "AdsFixture.h"
#include "ads/DemoAds.h"
#include "common/LoopbackServer.h"
#include "engine/Scene.h"

namespace {

// Recognisable, and as long as a real AppLovin key.
const std::string kFakeKey = "FAKEsdkKEY-" + std::string(64, 'z') + "-0123456789";
const std::string kFakeStartApp = "FAKE-STARTAPP-ID-424242";

class Secrets : public adstest::AdsFixture {};

TEST_F(Secrets, NoLogOrOutputLineCarriesTheKeyOrTheId) {
    ASSERT_EQ(kFakeKey.size(), 86u);
    // The settings file holds them, also on lines that are malformed.
    settings().loadText("ads.applovin = ready\nads.startapp = ready\napplovin.sdk_key = " + kFakeKey +
                            "\nstartapp.id = " + kFakeStartApp + "\n" + kFakeKey + "\n[applovin]\nsdk_key " +
                            kFakeKey + "\n",
                        "quillimar.conf");
    ASSERT_EQ(settings().get("applovin.sdk_key"), kFakeKey);
    testsupport::LoopbackServer server(testsupport::LoopbackServer::answer(
        200,
        R"({"ads":{"adTimer":"30","rewardedAdSequence":[{"ad_name":"APPLOVIN"},{"ad_name":"STARTAPP"},{"ad_name":")" +
            kFakeKey.substr(0, 5) + R"("}]}})"));
    settings().set("ads.server", server.url());
    show(engine::Scene::create());

    AdNetwork* a = AdNetwork::getInstance();
    stepUntilAnswered();
    a->initKestrix();
    a->loadKestrix();
    // An attempt through both host networks, closed early, then watched.
    a->showRewardAd();
    step();
    tap(ads::demoVideoCloseButtonPosition());
    step(2);
    advance(5.5);
    EXPECT_EQ(a->rewardAdState, 1);

    const std::string out = takeStdout();
    EXPECT_NE(out.find("Succeeded"), std::string::npos);
    EXPECT_EQ(out.find(kFakeKey), std::string::npos);
    EXPECT_EQ(out.find(kFakeStartApp), std::string::npos);
    ASSERT_FALSE(logLines().empty());
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("FAKEsdkKEY"), std::string::npos) << line;
        EXPECT_EQ(line.find(kFakeStartApp), std::string::npos) << line;
    }
}

}  // namespace
