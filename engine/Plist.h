#pragma once
// Property lists (the XML format): dict, array, string, integer, real,
// true/false. Used read-only for the level data.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PlistValue;
using PlistDict = std::map<std::string, PlistValue, std::less<>>;
using PlistArray = std::vector<PlistValue>;

class PlistValue {
  public:
    using Storage = std::variant<std::monostate, std::string, int64_t, double, bool, PlistDict, PlistArray>;

    PlistValue() = default;
    explicit PlistValue(Storage s) : v_(std::move(s)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isDict() const { return std::holds_alternative<PlistDict>(v_); }
    bool isArray() const { return std::holds_alternative<PlistArray>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }

    // Conversions never fail: a missing or mismatched value reads as "", 0,
    // false or an empty dict/array. Strings convert to numbers as a C parse.
    // asInt clamps to the int range (a huge real or integer gives INT_MAX or
    // INT_MIN, a NaN 0).
    std::string asString() const;
    int asInt() const;
    double asDouble() const;
    bool asBool() const;
    const PlistDict& asDict() const;
    const PlistArray& asArray() const;
    // dict[key], or a null value when this is not a dict or has no such key.
    const PlistValue& operator[](std::string_view key) const;

    const Storage& storage() const { return v_; }

  private:
    Storage v_;
};

struct PlistResult {
    std::shared_ptr<const PlistValue> root;  // null on failure
    std::string error;                       // one line naming the file and the fault
};

// Parses a property list from a file path or from memory.
PlistResult parsePlistFile(const std::string& path);
PlistResult parsePlistText(const std::string& text, const std::string& nameForErrors);

}  // namespace engine
