// Fuzzes the reader of "singlegame.json".
#include <cstddef>
#include <cstdint>
#include <string>

#include "popups/web_document_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The length is passed along, so zero bytes inside the input stay part of the document.
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)web_documents::readSingleGameDocument(text);
    return 0;
}
