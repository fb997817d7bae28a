// Fuzzes the reader of "moregame.json", with the capacity of the game's caches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "popups/web_document_readers.h"

namespace {
constexpr std::size_t kCapacity = 100;  // kWebListCapacity of the game state
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto entries = web_documents::readMoreGameDocument(text, kCapacity);
    if (entries && entries->size() > kCapacity) std::abort();
    return 0;
}
