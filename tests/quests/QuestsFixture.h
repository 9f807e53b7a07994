#pragma once
// A fresh process state for the quest and game-services tests: an empty
// in-memory store, no bridge, the quest flags at their start values, and the
// debug log captured line by line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "quests/PlayServiceBridge.h"
#include "quests/QuestTable.h"

class QuestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::resetServices();
        engine::Director::reset();
        engine::KeyValueStore::getInstance().open(":memory:");
        quests::resetPlayServiceBridge();
        quests::resetQuestTableState();
        game::resetGameState();
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        quests::resetPlayServiceBridge();
        engine::KeyValueStore::getInstance().open(":memory:");
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static void setInt(const std::string& key, int v) {
        store().setIntegerForKey(key, v);
        store().flush();
    }
    static int getInt(const std::string& key) { return store().getIntegerForKey(key); }

    std::vector<std::string> log;
};
