#include "popups/web_document_readers.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace web_documents {
namespace {

using rapidjson::SizeType;

// Builds a document from the parser's events, refusing nesting deeper than the limit (the
// parser itself is iterative, so deep text cannot exhaust the stack either way).
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, SizeType length, bool copy) { return document_.RawNumber(text, length, copy); }
    bool String(const char* text, SizeType length, bool copy) { return document_.String(text, length, copy); }
    bool Key(const char* text, SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    bool enter() { return ++depth_ <= kMaxNestingDepth; }

    rapidjson::Document& document_;
    unsigned depth_ = 0;
};

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// The array member `listName` of the top-level object of `text`, or null when the text is
// too short, does not parse, or has no such array.
const rapidjson::Value* listOf(rapidjson::Document& document, const std::string& whole, const char* listName) {
    // A UTF-8 byte-order mark some editors and servers put first is not part of the text.
    std::string_view text(whole);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.size() < kMinimumDocumentSize) return nullptr;
    // A JSON text never holds a NUL byte; the stream would take one for its end.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) return nullptr;
    rapidjson::MemoryStream stream(text.data(), text.size());
    bool parsed = false;
    auto generate = [&](rapidjson::Document& target) {
        DepthLimitedBuilder builder(target);
        rapidjson::Reader reader;
        parsed = !reader.Parse<kParseFlags>(stream, builder).IsError();
        return parsed;
    };
    document.Populate(generate);
    if (!parsed || !document.IsObject()) return nullptr;
    const auto member = document.FindMember(listName);
    if (member == document.MemberEnd() || !member->value.IsArray()) return nullptr;
    return &member->value;
}

// Copies the string members `names` of `element` into `out` in order; false when the element
// is not an object or one of them is absent or not a string.
bool readStrings(const rapidjson::Value& element, std::initializer_list<const char*> names,
                 std::initializer_list<std::string*> out) {
    if (!element.IsObject()) return false;
    auto target = out.begin();
    for (const char* name : names) {
        const auto member = element.FindMember(name);
        if (member == element.MemberEnd() || !member->value.IsString()) return false;
        (*target)->assign(member->value.GetString(), member->value.GetStringLength());
        ++target;
    }
    return true;
}

}  // namespace

std::optional<std::vector<PosterEntry>> readBannerDocument(const std::string& text, int slot) {
    rapidjson::Document document;
    const std::string listName = "banner" + std::to_string(slot);
    const rapidjson::Value* list = listOf(document, text, listName.c_str());
    if (!list) return std::nullopt;
    std::vector<PosterEntry> entries;
    for (const rapidjson::Value& element : list->GetArray()) {
        PosterEntry entry;
        if (!readStrings(element, {"bannerlandscape", "ituneslink"}, {&entry.pictureAddress, &entry.storeLink}))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<MoreGameEntry>> readMoreGameDocument(const std::string& text, std::size_t capacity) {
    rapidjson::Document document;
    const rapidjson::Value* list = listOf(document, text, "moregame");
    if (!list) return std::nullopt;
    std::vector<MoreGameEntry> entries;
    for (const rapidjson::Value& element : list->GetArray()) {
        if (entries.size() == capacity) break;
        MoreGameEntry entry;
        if (!readStrings(element, {"icon", "ituneslink", "appname"},
                         {&entry.iconAddress, &entry.storeLink, &entry.name}))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<SingleGameEntry>> readSingleGameDocument(const std::string& text) {
    rapidjson::Document document;
    const rapidjson::Value* list = listOf(document, text, "singlegame");
    if (!list) return std::nullopt;
    std::vector<SingleGameEntry> entries;
    for (const rapidjson::Value& element : list->GetArray()) {
        SingleGameEntry entry;
        if (!readStrings(element, {"icon", "ituneslink"}, {&entry.iconAddress, &entry.storeLink}))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace web_documents
