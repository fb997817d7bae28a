#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Readers of the JSON documents the web service sends. The documents come from the network,
// so nothing in them is trusted: a reader gives a result only when the text parses (with a
// nesting limit), its top level is an object, the list member is present and is an array, and
// every element it reads is an object whose members it reads are strings. Anything else is an
// absent document (std::nullopt), as is a text of fewer than kMinimumDocumentSize bytes after a
// leading UTF-8 byte-order mark, which is skipped.
// The readers use RapidJSON alone, so the fuzz targets build them on their own.
namespace web_documents {

constexpr std::size_t kMinimumDocumentSize = 3;
// Deeper nesting than this is refused while parsing (the documents need 3 levels).
constexpr unsigned kMaxNestingDepth = 16;

// "bannerFile.json": an element of "banner1" .. "banner5".
struct PosterEntry {
    std::string pictureAddress;  // "bannerlandscape"
    std::string storeLink;       // "ituneslink"
};
// The elements of member "banner<slot>", in index order (possibly none).
std::optional<std::vector<PosterEntry>> readBannerDocument(const std::string& text, int slot);

// "moregame.json": an element of "moregame".
struct MoreGameEntry {
    std::string iconAddress;  // "icon"
    std::string storeLink;    // "ituneslink"
    std::string name;         // "appname"
};
// The first `capacity` elements of "moregame" (later elements are neither read nor checked).
std::optional<std::vector<MoreGameEntry>> readMoreGameDocument(const std::string& text, std::size_t capacity);

// "singlegame.json": an element of "singlegame".
struct SingleGameEntry {
    std::string iconAddress;  // "icon"
    std::string storeLink;    // "ituneslink"
};
std::optional<std::vector<SingleGameEntry>> readSingleGameDocument(const std::string& text);

}  // namespace web_documents
