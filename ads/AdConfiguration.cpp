/*
 * Turns the body of a server answer into an AdConfiguration, or into nullopt with a reason.
 * parseAdConfiguration checks the outer JSON first, then reads the timer through parseAdTimer and
 * the three orders through readOrder. The first failure ends the parse, so a caller never receives
 * a half-filled result.
 */
#include "ads/AdConfiguration.h"

#include <limits>

#include "engine/Json.h"

namespace ads {

int32_t parseAdTimer(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above the 32-bit maximum, so that the lowest negative number still fits:
        // "-9999999999" stops at 2147483648 and becomes -2147483648, while the same digits without
        // the sign are cut to 2147483647 below. Capping at each digit also keeps value * 10 far
        // inside 64 bits, however long the text is.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

namespace {

// Reads one order; false (with the reason) when it is there but unusable.
bool readOrder(const engine::JsonValue& ads, const char* name, std::optional<std::vector<std::string>>& out,
               std::string& why) {
    const engine::JsonValue* array = ads.member(name);
    if (!array) return true;
    if (!array->isArray()) {
        why = std::string("\"") + name + "\" is not an array";
        return false;
    }
    if (array->items().size() > kMaxOrderEntries) {
        why = std::string("\"") + name + "\" has more than " + std::to_string(kMaxOrderEntries) + " entries";
        return false;
    }
    std::vector<std::string> names;
    for (const engine::JsonValue& entry : array->items()) {
        if (!entry.isObject()) {
            why = std::string("an entry of \"") + name + "\" is not an object";
            return false;
        }
        const engine::JsonValue* adName = entry.member("ad_name");
        names.push_back(adName && adName->isString() ? adName->asString() : kNameNotSet);
    }
    // Reached only when each entry passed. An empty array therefore gives a present but empty
    // list, which is not the same as the nullopt of an absent array.
    out = std::move(names);
    return true;
}

}  // namespace

std::optional<AdConfiguration> parseAdConfiguration(std::string_view body, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<AdConfiguration> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    const std::optional<engine::JsonValue> root = engine::JsonValue::parse(body, &why);
    if (!root) return fail("not JSON: " + why);
    if (!root->isObject()) return fail("not a JSON object");
    const engine::JsonValue* adsValue = root->member("ads");
    if (!adsValue || !adsValue->isObject()) return fail("no \"ads\" object");

    AdConfiguration c;
    const engine::JsonValue* timer = adsValue->member("adTimer");
    c.adTimer = timer && timer->isString() ? parseAdTimer(timer->asString()) : -1;
    // The || chain stops at the first unusable order, so why holds the reason for that one.
    if (!readOrder(*adsValue, "intertialAdSequence", c.interstitial, why) ||
        !readOrder(*adsValue, "bannerAdSequence", c.banner, why) ||
        !readOrder(*adsValue, "rewardedAdSequence", c.reward, why))
        return fail(why);
    return c;
}

}  // namespace ads
