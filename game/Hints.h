#pragma once
// The hint balance, the game's currency: its one owner. The balance lives only
// in the key-value store under "hint_unit"; screens read it here when they draw
// it and change it only through addHints and spendHint, never keeping a copy
// of their own. Each change is stored and flushed once. Main thread only.

namespace game {

inline constexpr const char* kHintBalanceKey = "hint_unit";

// The balance now (0 when never written).
int hintBalance();
// Adds `count` hints (a reward); returns the new balance.
int addHints(int count);
// Takes one hint when the balance is above 0 and returns true; otherwise
// changes nothing and returns false.
bool spendHint();

}  // namespace game
