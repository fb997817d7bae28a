#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A value of an XML property list: dict, array, string, real, integer, true/false (date and
// data are kept as strings).
struct PlistValue {
    enum class Type { Dict, Array, String, Real, Integer, Bool };
    Type type = Type::String;
    std::string text;    // strings (and the written form of numbers)
    double number = 0;   // reals, integers and bools (1 or 0)
    std::vector<std::string> keys;     // dict keys, in file order
    std::vector<PlistValue> items;     // dict values (same order as keys) or array items

    // The value under a dict key, or null.
    const PlistValue* find(std::string_view key) const;
    // Numbers, bools and numeric strings as a number; `fallback` otherwise or when absent.
    double numberAt(std::string_view key, double fallback) const;
    std::string stringAt(std::string_view key, const std::string& fallback = std::string()) const;
    bool boolAt(std::string_view key, bool fallback) const;
};

// Parses the XML form (a <plist> holding one value, or a bare value). False with a short
// reason in `error` on anything malformed.
bool parsePropertyList(std::string_view xml, PlistValue& out, std::string& error);

}  // namespace engine
