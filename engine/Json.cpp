/*
 * Turns a JSON text into a tree of JsonValue objects and answers lookups on that tree. parse()
 * lets rapidjson read the text into a temporary document, then JsonBuilder copies it node by node,
 * so the result owns its strings and needs neither the text nor the document afterwards. The
 * accessors hand out references and pointers into the tree, which hold only while the value they
 * came from lives unchanged.
 */
#include "engine/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace engine {

namespace {

// Folds only A to Z, whatever the locale; the bytes of non-ASCII letters must match exactly.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

struct JsonBuilder {
    // `depth`: the arrays and objects around `in`. False when the value nests
    // deeper than allowed.
    static bool build(const rapidjson::Value& in, JsonValue& out, int depth) {
        // The root comes in at depth 0, so 64 nested arrays use depths 0 to 63 and pass, while a
        // 65th arrives with 64 and fails. A scalar inside the 64th still passes. Testing before
        // descending also bounds this function's own recursion.
        if ((in.IsArray() || in.IsObject()) && depth >= JsonValue::kMaxDepth) return false;
        switch (in.GetType()) {
            case rapidjson::kNullType:
                out.type_ = JsonValue::Type::Null;
                return true;
            case rapidjson::kFalseType:
            case rapidjson::kTrueType:
                out.type_ = JsonValue::Type::Bool;
                out.bool_ = in.GetBool();
                return true;
            case rapidjson::kNumberType:
                out.type_ = JsonValue::Type::Number;
                // Integers are converted too, so those beyond 2^53 may be rounded.
                out.number_ = in.GetDouble();
                return true;
            case rapidjson::kStringType:
                out.type_ = JsonValue::Type::String;
                // The explicit length keeps a string whole when it holds an escaped NUL.
                out.string_.assign(in.GetString(), in.GetStringLength());
                return true;
            case rapidjson::kArrayType:
                out.type_ = JsonValue::Type::Array;
                out.items_.resize(in.Size());
                for (rapidjson::SizeType i = 0; i < in.Size(); ++i)
                    if (!build(in[i], out.items_[i], depth + 1)) return false;
                return true;
            case rapidjson::kObjectType:
                out.type_ = JsonValue::Type::Object;
                out.members_.reserve(in.MemberCount());
                // Every member in the text's order, duplicates included.
                for (auto m = in.MemberBegin(); m != in.MemberEnd(); ++m) {
                    out.members_.emplace_back(std::string(m->name.GetString(), m->name.GetStringLength()),
                                              JsonValue());
                    if (!build(m->value, out.members_.back().second, depth + 1)) return false;
                }
                return true;
        }
        return false;
    }
};

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
    rapidjson::Document doc;
    // Iterative: a deeply nested hostile text cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                      text.size());
    if (doc.HasParseError()) {
        if (error)
            *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " (at byte " +
                     std::to_string(doc.GetErrorOffset()) + ")";
        return std::nullopt;
    }
    JsonValue root;
    // A failed build leaves root half filled; it is dropped here, so callers never see a partial
    // tree.
    if (!JsonBuilder::build(doc, root, 0)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    return root;
}

const std::string& JsonValue::asString() const {
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return type_ == Type::String ? string_ : empty;
}

const std::vector<JsonValue>& JsonValue::items() const {
    static const std::vector<JsonValue> empty;
    return type_ == Type::Array ? items_ : empty;
}

const std::vector<std::pair<std::string, JsonValue>>& JsonValue::members() const {
    static const std::vector<std::pair<std::string, JsonValue>> empty;
    return type_ == Type::Object ? members_ : empty;
}

const JsonValue* JsonValue::member(std::string_view name) const {
    if (type_ != Type::Object) return nullptr;
    // An exact match gets no preference: in {"A":1,"a":2}, looking up "a" finds 1.
    for (const auto& m : members_)
        if (sameIgnoringCase(m.first, name)) return &m.second;
    return nullptr;
}

}  // namespace engine
