/*
 * Changes the hint balance by reading the stored integer afresh and writing the result back
 * through storeInt.
 */
#include "game/Hints.h"

#include "engine/KeyValueStore.h"
#include "game/Progress.h"

namespace game {

int hintBalance() {
    return engine::KeyValueStore::getInstance().getIntegerForKey(kHintBalanceKey);
}

int addHints(int count) {
    const int balance = hintBalance() + count;
    storeInt(kHintBalanceKey, balance);
    return balance;
}

bool spendHint() {
    const int balance = hintBalance();
    // Refuses a negative stored balance as well as 0.
    if (balance <= 0) return false;
    storeInt(kHintBalanceKey, balance - 1);
    return true;
}

}  // namespace game
