#pragma once
// A JSON reader: parses a whole text into a tree of values that the game walks.
//
// Objects keep their members in the text's order, duplicates included, so a
// caller decides which occurrence counts; member() takes the first whose name
// matches ignoring ASCII letter case. Numbers are doubles. Parsing needs the
// whole text to be one JSON value (surrounding white space allowed) and
// fails on anything else: a truncated text, trailing data, nesting deeper than
// kMaxDepth, invalid UTF-8 in a string.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    static constexpr int kMaxDepth = 64;  // arrays and objects inside one another

    // nullopt when `text` is not one JSON value; `error` (if given) says why in one line.
    static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);

    Type type() const { return type_; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNull() const { return type_ == Type::Null; }

    // The value for its own type; other types read as false, 0, "" and empty.
    bool asBool() const { return type_ == Type::Bool && bool_; }
    double asNumber() const { return type_ == Type::Number ? number_ : 0.0; }
    const std::string& asString() const;
    const std::vector<JsonValue>& items() const;                            // of an array
    const std::vector<std::pair<std::string, JsonValue>>& members() const;  // of an object, in order

    // The first member whose name equals `name` ignoring ASCII letter case; null if none
    // (or if this is not an object).
    const JsonValue* member(std::string_view name) const;

    JsonValue() = default;

  private:
    friend struct JsonBuilder;
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0.0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace engine
