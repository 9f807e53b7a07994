#pragma once
// The ad-configuration server's answer, read into plain values. A pure
// function over the body's bytes: no store, no globals, no log.
//
// The answer is a JSON object with an "ads" object. Member names match in any
// letter case; of two members with the same name the first counts.
//   "adTimer": a string holding a decimal number (leading white space, an
//      optional sign, digits; anything after them is ignored; no digits give 0;
//      beyond the 32-bit range it is clamped). Absent or not a string: -1.
//   "intertialAdSequence", "bannerAdSequence", "rewardedAdSequence": arrays of
//      entry objects, each naming its network in "ad_name" (absent or not a
//      string: "ad_name Not Set"). An absent array leaves that order as it is.
// Everything else is ignored.
//
// Not an answer (nullopt, with the reason): text that is not JSON, a value
// that is not an object, no "ads" object, an order that is present but not an
// array, an entry that is not an object, an order of more than
// kMaxOrderEntries entries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

inline constexpr size_t kMaxOrderEntries = 64;
inline constexpr const char* kNameNotSet = "ad_name Not Set";

struct AdConfiguration {
    int32_t adTimer = -1;
    // nullopt: the array was absent, the order stays as it is.
    std::optional<std::vector<std::string>> interstitial, banner, reward;
};

std::optional<AdConfiguration> parseAdConfiguration(std::string_view body, std::string* error = nullptr);

// "adTimer"'s text to its number, by the rule above.
int32_t parseAdTimer(std::string_view text);

}  // namespace ads
