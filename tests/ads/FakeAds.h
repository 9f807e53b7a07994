/*
 * Plays the networks' side of the mediation without any SDK. Fakes built on the same journal put
 * their calls into one list, which keeps the order across networks. AdNetwork's calls come in
 * through the overridden methods, and a test sends events back through the listener pointer that
 * setListener() kept. No fake raises an event by itself, so a shown ad stays open until the test
 * ends it.
 */
#pragma once
// Scriptable ad plug-ins and host for the mediation tests: each answers as
// the test sets it and writes every call into one shared journal.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdHost.h"
#include "ads/AdPlugins.h"

namespace adstest {

using Journal = std::vector<std::string>;

struct FakeAdMob : ads::AdMobPlugin {
    std::shared_ptr<Journal> journal;
    bool available = false;
    // Not owned, and null until setListener() has run, so events can be raised only after that.
    ads::AdMobListener* listener = nullptr;
    explicit FakeAdMob(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void init() override { journal->push_back("admob.init"); }
    void setListener(ads::AdMobListener* l) override {
        listener = l;
        // Detaching gets an entry of its own, so the journal tells it from attaching.
        journal->push_back(l ? "admob.listener" : "admob.listener(none)");
    }
    void cache(const std::string& name) override { journal->push_back("admob.cache " + name); }
    bool isAvailable(const std::string& name) override {
        journal->push_back("admob.isAvailable " + name);
        return available;
    }
    void show(const std::string& name) override { journal->push_back("admob.show " + name); }
};

struct FakeUnityAds : ads::UnityAdsPlugin {
    std::shared_ptr<Journal> journal;
    bool ready = false;
    ads::UnityAdsListener* listener = nullptr;
    explicit FakeUnityAds(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void init() override { journal->push_back("unity.init"); }
    void setListener(ads::UnityAdsListener* l) override {
        listener = l;
        journal->push_back("unity.listener");
    }
    bool isReady(const std::string& placement) override {
        journal->push_back("unity.isReady " + placement);
        return ready;
    }
    void show(const std::string& placement) override { journal->push_back("unity.show " + placement); }
};

struct FakePush : ads::PushNotificationsPlugin {
    std::shared_ptr<Journal> journal;
    explicit FakePush(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    void init() override { journal->push_back("push.init"); }
};

struct FakeHost : ads::AdHost {
    std::shared_ptr<Journal> journal;
    // Both host networks decline until a test turns them on.
    bool applovin = false, startapp = false;
    explicit FakeHost(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
    bool showApplovinRewardAd() override {
        journal->push_back("host.showApplovinRewardAd");
        return applovin;
    }
    bool showStartAppRewardAd() override {
        journal->push_back("host.showStartAppRewardAd");
        return startapp;
    }
};

}  // namespace adstest
