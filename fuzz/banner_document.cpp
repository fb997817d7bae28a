// Fuzzes the reader of "bannerFile.json". The first byte picks the slot (0 to 6, so slot
// numbers outside 1..5 come too); the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "popups/web_document_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int slot = data[0] % 7;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto entries = web_documents::readBannerDocument(text, slot);
    // A document too short to hold anything is never taken.
    if (entries && text.size() < web_documents::kMinimumDocumentSize) std::abort();
    return 0;
}
