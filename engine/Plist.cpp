/*
 * Turns the XML form of a property list into a tree of PlistValue. Text from a file or a string
 * goes to parseBuffer, which lets pugixml parse it in place, checks for a single value under the
 * plist root, and hands that element to a Converter that recurses through dicts and arrays. The
 * first fault ends the work: its message, prefixed with the given name, travels up in the result
 * instead of a tree. Reading a finished tree reports no faults; the accessors convert between
 * kinds where they can and otherwise give a zero or empty value.
 */
#include "engine/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// A shared constant lets operator[] return a reference for a missing key, so chained lookups such
// as v["a"]["b"] end in this value instead of needing a check at each level.
const PlistValue& nullValue() {
    static const PlistValue value;
    return value;
}

const PlistDict& emptyDict() {
    static const PlistDict dict;
    return dict;
}

const PlistArray& emptyArray() {
    static const PlistArray array;
    return array;
}

std::string formatReal(double d) {
    char buf[64];
    // 17 significant digits are enough to restore any double, so this text is the fallback: 0.5
    // already matches at precision 1, while 0.1 + 0.2 matches at none of the shorter ones. NaN
    // equals nothing and also ends here.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Prefer the shortest text that reads back as the same number.
    for (int precision = 1; precision < 17; ++precision) {
        char shortBuf[64];
        std::snprintf(shortBuf, sizeof shortBuf, "%.*g", precision, d);
        if (std::strtod(shortBuf, nullptr) == d) return shortBuf;
    }
    return buf;
}

// Decodes the base64 body of a <data> element; characters outside the
// alphabet (the line breaks and indentation writers put there) are skipped.
std::string decodeBase64(const char* text) {
    // Bits collect until a byte is complete: TWFu holds 6, then 12, 10 and 8 bits, and gives M, a
    // and n.
    std::string out;
    unsigned accumulator = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else
            continue;
        // Old bits are never cleared; they shift off the top of the unsigned value, and the mask
        // below takes just the byte wanted.
        accumulator = (accumulator << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    return out;
}

// Works through one document and stops at the first fault, when false passes up through the
// recursive calls and error() has the message. The name is held by reference, so it must outlive
// the converter. The out argument is written only on success.
class Converter {
  public:
    explicit Converter(const std::string& name) : name_(name) {}

    // Converts one value element; on a fault records the message and returns false.
    bool convert(const pugi::xml_node& node, PlistValue& out, int depth) {
        // Recursion uses the call stack, so the depth is bounded. The outermost value has depth 0
        // and each level adds 1: 256 still converts and 257 fails.
        if (depth > kMaxDepth) return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) return convertDict(node, out, depth);
        if (std::strcmp(tag, "array") == 0) {
            PlistArray array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue item;
                if (!convert(child, item, depth + 1)) return false;
                array.push_back(std::move(item));
            }
            out = PlistValue(PlistValue::Storage(std::move(array)));
            return true;
        }
        if (std::strcmp(tag, "string") == 0) {
            out = PlistValue(PlistValue::Storage(std::string(node.child_value())));
            return true;
        }
        if (std::strcmp(tag, "integer") == 0) {
            const char* text = node.child_value();
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE
            // would reject a good number. Base 10 and the end check accept "12 " and refuse "12x",
            // "0x10" and empty text.
            errno = 0;
            const long long v = std::strtoll(text, &end, 10);
            while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
            if (end == text || (end && *end) || errno == ERANGE)
                return fail(std::string("bad <integer> \"") + text + "\"");
            out = PlistValue(PlistValue::Storage(static_cast<int64_t>(v)));
            return true;
        }
        if (std::strcmp(tag, "real") == 0) {
            const char* text = node.child_value();
            char* end = nullptr;
            const double v = std::strtod(text, &end);
            while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
            if (end == text || (end && *end)) return fail(std::string("bad <real> \"") + text + "\"");
            out = PlistValue(PlistValue::Storage(v));
            return true;
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            out = PlistValue(PlistValue::Storage(tag[0] == 't'));
            return true;
        }
        // The remaining standard types are kept as text: a date as written,
        // data as its decoded bytes.
        if (std::strcmp(tag, "date") == 0) {
            out = PlistValue(PlistValue::Storage(std::string(node.child_value())));
            return true;
        }
        if (std::strcmp(tag, "data") == 0) {
            out = PlistValue(PlistValue::Storage(decodeBase64(node.child_value())));
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

    const std::string& error() const { return error_; }

  private:
    static constexpr int kMaxDepth = 256;

    bool convertDict(const pugi::xml_node& node, PlistValue& out, int depth) {
        PlistDict dict;
        std::string key;
        // A separate flag is needed because an empty key is allowed and could not be told from no
        // key.
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                // Keys and values must alternate; a second key in a row or a key at the end has no
                // value to go with it.
                if (haveKey) return fail("<key>" + key + "</key> has no value");
                key = child.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail(std::string("<") + child.name() + "> in a <dict> without a <key>");
            PlistValue value;
            if (!convert(child, value, depth + 1)) return false;
            // A repeated key keeps its last value, as other readers do.
            dict.insert_or_assign(std::move(key), std::move(value));
            // The insertion may have moved the text out, which leaves key in an unspecified state
            // until it is cleared.
            key.clear();
            haveKey = false;
        }
        if (haveKey) return fail("<key>" + key + "</key> has no value");
        out = PlistValue(PlistValue::Storage(std::move(dict)));
        return true;
    }

    bool fail(const std::string& message) {
        error_ = name_ + ": " + message;
        return false;
    }

    const std::string& name_;
    std::string error_;
};

}  // namespace

std::string PlistValue::asString() const {
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    if (const auto* i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v_)) return formatReal(*d);
    if (const auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
    return std::string();
}

int PlistValue::asInt() const {
    // Out-of-range numbers stop at the ends of int instead of wrapping: 3000000000 becomes
    // 2147483647.
    auto clamped = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    if (const auto* i = std::get_if<int64_t>(&v_)) return clamped(*i);
    // strtoll saturates on overflow where atoi's behaviour is undefined.
    if (const auto* s = std::get_if<std::string>(&v_)) return clamped(std::strtoll(s->c_str(), nullptr, 10));
    if (const auto* d = std::get_if<double>(&v_)) {
        // NaN compares false with both bounds and would reach the cast, which is undefined for it;
        // the bounds keep out the other values int cannot hold. The cast drops the fraction, so
        // -2.7 gives -2.
        if (std::isnan(*d)) return 0;
        if (*d >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (*d <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(*d);
    }
    if (const auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return 0;
}

double PlistValue::asDouble() const {
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&v_)) return std::atof(s->c_str());
    if (const auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    return 0.0;
}

bool PlistValue::asBool() const {
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    if (const auto* i = std::get_if<int64_t>(&v_)) return *i != 0;
    if (const auto* d = std::get_if<double>(&v_)) return *d != 0.0;
    // The comparison is exact, so an empty string, "0" and "false" are false and other text is
    // true, "no" and "0.0" included.
    if (const auto* s = std::get_if<std::string>(&v_)) return !s->empty() && *s != "0" && *s != "false";
    return false;
}

const PlistDict& PlistValue::asDict() const {
    if (const auto* d = std::get_if<PlistDict>(&v_)) return *d;
    // A reference needs an object to refer to, so a value of another kind answers with a shared
    // empty dict, and loops over it run zero times.
    return emptyDict();
}

const PlistArray& PlistValue::asArray() const {
    if (const auto* a = std::get_if<PlistArray>(&v_)) return *a;
    return emptyArray();
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    if (const auto* d = std::get_if<PlistDict>(&v_)) {
        auto it = d->find(key);
        if (it != d->end()) return it->second;
    }
    return nullValue();
}

namespace {

// Parses `text` in place (pugixml decodes into the buffer, which saves a copy
// of the whole file); the buffer must outlive nothing but this call.
PlistResult parseBuffer(std::string& text, const std::string& nameForErrors) {
    PlistResult result;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.error = nameForErrors + ": empty file, not a property list";
        return result;
    }
    pugi::xml_document doc;
    // Entities and character references are decoded; whitespace-only text
    // between elements is dropped, text inside <string> is kept as written.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        text.data(), text.size(), pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol,
        pugi::encoding_utf8);
    if (!parsed) {
        // The offset is signed in pugixml; it is raised to at least 0 before the cast, as a
        // negative one would become a huge position.
        const size_t offset = static_cast<size_t>(std::max<ptrdiff_t>(0, parsed.offset));
        if (parsed.status == pugi::status_no_document_element) {
            // Only a header (or nothing XML at all) before the end.
            const bool header =
                text.find("<?xml") != std::string::npos || text.find("<plist") != std::string::npos;
            result.error = nameForErrors + (header ? ": truncated, the file ends before its content"
                                                   : ": not a property list (not XML)");
        } else if (text.find('>', offset) == std::string::npos) {
            // The fault is in a last tag or element that never closes.
            result.error = nameForErrors + ": truncated, the file ends inside an element";
        } else {
            result.error = nameForErrors + ": malformed XML at byte " + std::to_string(parsed.offset) + " (" +
                           parsed.description() + ")";
        }
        return result;
    }
    const pugi::xml_node plist = doc.document_element();
    if (std::strcmp(plist.name(), "plist") != 0) {
        result.error = nameForErrors + ": not a property list (root element <" + plist.name() + ">)";
        return result;
    }
    pugi::xml_node body;
    for (pugi::xml_node child = plist.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (body) {
            result.error = nameForErrors + ": <plist> holds more than one value";
            return result;
        }
        body = child;
    }
    if (!body) {
        result.error = nameForErrors + ": <plist> holds no value";
        return result;
    }
    Converter converter(nameForErrors);
    // Built aside and handed to the result only after the whole conversion has succeeded, so a
    // fault never exposes a half-built tree. The converter copies text out, so the tree does not
    // refer to the buffer or to doc.
    auto root = std::make_shared<PlistValue>();
    if (!converter.convert(body, *root, 0)) {
        result.error = converter.error();
        return result;
    }
    result.root = std::move(root);
    return result;
}

}  // namespace

PlistResult parsePlistText(const std::string& text, const std::string& nameForErrors) {
    // In-place parsing overwrites its input, so the caller's text is copied first.
    std::string buffer = text;
    return parseBuffer(buffer, nameForErrors);
}

PlistResult parsePlistFile(const std::string& path) {
    PlistResult result;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        result.error = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return result;
    }
    // One read of the whole file when its size is known, else in chunks.
    std::string text;
    // Seeking fails on streams such as pipes; text then stays empty and the chunk loop reads
    // everything.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        std::rewind(f);
        if (size > 0) {
            text.resize(static_cast<size_t>(size));
            text.resize(std::fread(text.data(), 1, text.size(), f));
        }
    }
    // The loop also runs after the sized read, where it adds whatever the file gained meanwhile
    // and otherwise gets 0 bytes and ends.
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        result.error = path + ": read error";
        return result;
    }
    return parseBuffer(text, path);
}

}  // namespace engine
