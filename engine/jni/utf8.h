#pragma once
#include <string>
#include <string_view>

namespace engine {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences). Text for Java is checked with this before it crosses: the JVM's own string
// functions take modified UTF-8 and misbehave on anything else.
bool isValidUtf8(std::string_view text);

// Decodes well-formed UTF-8 into UTF-16 (surrogate pairs above U+FFFF). False, with `out`
// cleared, when the text is not well-formed.
bool utf8ToUtf16(std::string_view text, std::u16string& out);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace engine
