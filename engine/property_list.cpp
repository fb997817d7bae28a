/*
 * Parses XML property list text into a tree of PlistValue and answers typed lookups on that tree.
 * parsePropertyList() runs a Reader, a recursive descent parser with one cursor, pos_, shared by
 * its methods: each starts at the cursor and on success leaves it just past what it consumed. A
 * failure passes up as false through the levels while the first reason is kept. The lookups go
 * through find() and return the caller's fallback when a key is missing or its value doesn't suit.
 */
#include "engine/property_list.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace engine {

// Relies on keys[i] naming items[i]. With duplicate keys the first wins. The pointer leads into
// `items`, so it holds only while the dict is unchanged.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (type != Type::Dict) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

namespace {
// The whole trimmed text must be a number: "12px" is refused, and `out` is then left as it was.
// Spaces and a leading '+' are removed first because std::from_chars accepts neither. It does
// accept "inf" and "nan", so callers that need a finite value must check.
bool numberFromText(std::string_view s, double& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}
}  // namespace

double PlistValue::numberAt(std::string_view key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    switch (v->type) {
        case Type::Real:
        case Type::Integer:
        // A Bool carries 1 or 0 in `number`, so it can be read as a number too.
        case Type::Bool: return v->number;
        case Type::String: {
            double parsed = 0;
            return numberFromText(v->text, parsed) ? parsed : fallback;
        }
        default: return fallback;
    }
}

std::string PlistValue::stringAt(std::string_view key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v && v->type == Type::String ? v->text : fallback;
}

bool PlistValue::boolAt(std::string_view key, bool fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    if (v->type == Type::Bool || v->type == Type::Integer || v->type == Type::Real) return v->number != 0;
    if (v->type == Type::String) {
        // Only these exact spellings count; "yes" or "True" gives the fallback.
        if (v->text == "true" || v->text == "YES" || v->text == "1") return true;
        if (v->text == "false" || v->text == "NO" || v->text == "0") return false;
    }
    return fallback;
}

namespace {

// Each nesting level is a recursive call, so this bound keeps deeply nested text from using up the
// stack. The outermost value has depth 0.
constexpr int kMaxDepth = 64;

// Meant for one document: the cursor and the error are not reset. It holds a view, so the text
// must outlive it.
class Reader {
public:
    explicit Reader(std::string_view xml) : s_(xml) {}

    bool parseDocument(PlistValue& out) {
        skipMisc();
        Tag tag;
        if (!readTag(tag)) return false;
        // The plist element is optional; a bare value at the root is accepted as well. Inside it
        // exactly one value is expected.
        if (tag.name == "plist" && !tag.closing) {
            if (tag.selfClosing) return fail("empty plist");
            if (!parseValue(out, 0)) return false;
            Tag close;
            skipMisc();
            if (!readTag(close) || !close.closing || close.name != "plist") return fail("expected </plist>");
        } else if (!parseValueFrom(tag, out, 0)) {
            return false;
        }
        skipMisc();
        if (pos_ != s_.size()) return fail("text after the end");
        return true;
    }

    std::string error;

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // Keeps the first message, because an outer level may report its own after an inner one has
    // failed. Returns false so that callers can return the call itself.
    bool fail(const std::string& why) {
        if (error.empty()) error = why + " (at byte " + std::to_string(pos_) + ")";
        return false;
    }

    // pos_ must not pass the end of the text, or substr() would throw. At the very end it yields
    // an empty view, which matches none of the prefixes.
    bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }

    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    // Whitespace, comments, the XML declaration and the document type.
    void skipMisc() {
        for (;;) {
            skipSpace();
            std::string_view end;
            // The comment test must come before the plain "<!" one, since a comment may contain
            // '>' before its real end.
            if (startsWith("<?")) end = "?>";
            else if (startsWith("<!--")) end = "-->";
            else if (startsWith("<!")) end = ">";
            else return;
            const std::size_t at = s_.find(end, pos_ + 2);
            if (at == std::string_view::npos) {
                // Something left unclosed swallows the rest, so the next readTag() fails for want
                // of a tag.
                pos_ = s_.size();
                return;
            }
            pos_ = at + end.size();
        }
    }

    // Skips comments and the like first, so they may stand between any two elements. Afterwards
    // the cursor is past the '>'.
    bool readTag(Tag& tag) {
        skipMisc();
        if (pos_ >= s_.size() || s_[pos_] != '<') return fail("expected a tag");
        ++pos_;
        tag = Tag();
        if (pos_ < s_.size() && s_[pos_] == '/') {
            tag.closing = true;
            ++pos_;
        }
        const std::size_t start = pos_;
        // The name also stops at '/', so "<true/>" yields "true" and leaves the slash for the loop
        // below.
        while (pos_ < s_.size() && s_[pos_] != '>' && s_[pos_] != '/' && s_[pos_] != ' ' && s_[pos_] != '\t' &&
               s_[pos_] != '\n' && s_[pos_] != '\r')
            ++pos_;
        tag.name = std::string(s_.substr(start, pos_ - start));
        if (tag.name.empty()) return fail("a tag without a name");
        // Attributes (plist version="1.0") are skipped.
        while (pos_ < s_.size() && s_[pos_] != '>') {
            // Only a slash right before '>' closes the element; one within an attribute value does
            // not.
            if (s_[pos_] == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') tag.selfClosing = true;
            ++pos_;
        }
        if (pos_ >= s_.size()) return fail("a tag runs to the end");
        ++pos_;
        return true;
    }

    // Character data up to the next '<', with the five standard entities and numeric ones.
    bool readText(std::string& out) {
        out.clear();
        while (pos_ < s_.size() && s_[pos_] != '<') {
            const char c = s_[pos_];
            if (c != '&') {
                out += c;
                ++pos_;
                continue;
            }
            const std::size_t semi = s_.find(';', pos_);
            // Limits how far a stray '&' can reach for a semicolon. The longest code points still
            // fit: in "&#x10FFFF;" the semicolon is 9 bytes on.
            if (semi == std::string_view::npos || semi - pos_ > 10) return fail("a bad entity");
            const std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
            if (name == "amp") out += '&';
            else if (name == "lt") out += '<';
            else if (name == "gt") out += '>';
            else if (name == "quot") out += '"';
            else if (name == "apos") out += '\'';
            else if (!name.empty() && name[0] == '#') {
                const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
                unsigned long code = 0;
                const std::string_view digits = name.substr(hex ? 2 : 1);
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                // Rejects a reference with stray characters, the zero character and anything above
                // the last Unicode code point.
                if (ec != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x10FFFF)
                    return fail("a bad character reference");
                appendUtf8(out, static_cast<std::uint32_t>(code));
            } else {
                return fail("an unknown entity");
            }
            pos_ = semi + 1;
        }
        return true;
    }

    // The lead byte tells the length and each later byte carries six bits. For example 0xE9
    // becomes 0xC3 0xA9: the top bits give 3, the low six give 0x29.
    static void appendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    bool expectClose(const std::string& name) {
        Tag close;
        if (!readTag(close)) return false;
        if (!close.closing || close.name != name) return fail("expected </" + name + ">");
        return true;
    }

    bool parseValue(PlistValue& out, int depth) {
        Tag tag;
        if (!readTag(tag)) return false;
        return parseValueFrom(tag, out, depth);
    }

    // Takes a tag already read, because an array must read the next tag to learn whether it is an
    // item or its own end.
    bool parseValueFrom(const Tag& tag, PlistValue& out, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        out = PlistValue();
        if (tag.name == "true" || tag.name == "false") {
            out.type = PlistValue::Type::Bool;
            out.number = tag.name == "true" ? 1 : 0;
            return tag.selfClosing || expectClose(tag.name);
        }
        if (tag.name == "dict" || tag.name == "array") {
            const bool dict = tag.name == "dict";
            out.type = dict ? PlistValue::Type::Dict : PlistValue::Type::Array;
            if (tag.selfClosing) return true;
            for (;;) {
                Tag next;
                if (!readTag(next)) return false;
                if (next.closing) {
                    if (next.name != tag.name) return fail("expected </" + tag.name + ">");
                    return true;
                }
                if (dict) {
                    if (next.name != "key") return fail("expected <key>");
                    std::string key;
                    // An empty <key/> is allowed and gives an empty key.
                    if (!next.selfClosing && (!readText(key) || !expectClose("key"))) return false;
                    PlistValue item;
                    // A key with no value fails here, as the dict's closing tag can't start a
                    // value.
                    if (!parseValue(item, depth + 1)) return false;
                    // Key and item are added together, after the value has parsed, which keeps the
                    // two vectors in step for find().
                    out.keys.push_back(std::move(key));
                    out.items.push_back(std::move(item));
                } else {
                    PlistValue item;
                    if (!parseValueFrom(next, item, depth + 1)) return false;
                    out.items.push_back(std::move(item));
                }
            }
        }
        const bool real = tag.name == "real", integer = tag.name == "integer";
        if (!(real || integer || tag.name == "string" || tag.name == "date" || tag.name == "data"))
            return fail("unknown element <" + tag.name + ">");
        // A self-closing string is simply empty, but a self-closing number fails below, since
        // empty text is no number.
        if (!tag.selfClosing && (!readText(out.text) || !expectClose(tag.name))) return false;
        if (real || integer) {
            out.type = real ? PlistValue::Type::Real : PlistValue::Type::Integer;
            if (!numberFromText(out.text, out.number)) return fail("not a number: " + out.text);
        } else {
            // Dates and data end up here as well, kept as their text without decoding.
            out.type = PlistValue::Type::String;
        }
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

// Parses into a local value and moves it out at the end, so a failure leaves `out` untouched.
bool parsePropertyList(std::string_view xml, PlistValue& out, std::string& error) {
    Reader reader(xml);
    PlistValue parsed;
    if (!reader.parseDocument(parsed)) {
        error = reader.error.empty() ? "malformed" : reader.error;
        return false;
    }
    out = std::move(parsed);
    error.clear();
    return true;
}

}  // namespace engine
