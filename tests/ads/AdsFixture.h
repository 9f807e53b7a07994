#pragma once
// The start of an ads test: the engine fixture, no AdNetwork yet, the HTTP
// client with its default limits and nothing under way, and standard output
// captured so a test can read the "Failed"/"Succeeded" line.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Settings.h"

namespace adstest {

class AdsFixture : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads::resetAdNetwork();
        engine::HttpClient::getInstance().setLimits(engine::HttpLimits{});
        ::testing::internal::CaptureStdout();
        capturing_ = true;
    }
    void TearDown() override {
        if (capturing_) std::cout << ::testing::internal::GetCapturedStdout() << std::flush;
        engine::HttpClient::getInstance().shutdown();
        engine::HttpClient::getInstance().setLimits(engine::HttpLimits{});
        ads::resetAdNetwork();
        EngineFixture::TearDown();
    }

    // Everything written to standard output since the start (or the last
    // call). It is passed on to the real standard output too, so that the
    // messages of failed checks, which go there as well, are not lost.
    std::string takeStdout() {
        std::string out = ::testing::internal::GetCapturedStdout();
        std::cout << out << std::flush;
        ::testing::internal::CaptureStdout();
        return out;
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    engine::Settings& settings() { return engine::Settings::getInstance(); }

    // Steps until the configuration answer (or its failure) has been handled.
    int stepUntilAnswered() {
        return stepUntil([] {
            return engine::HttpClient::getInstance().getPendingCount() == 0 &&
                   engine::Director::getPendingTaskCount() == 0;
        });
    }

    // Every stored entry as "key=value" lines, sorted by key.
    std::vector<std::string> storeSnapshot() {
        std::vector<std::string> out;
        for (const auto& e : store().allEntries()) out.push_back(e.key + "=" + e.value);
        return out;
    }

  private:
    bool capturing_ = false;
};

}  // namespace adstest
