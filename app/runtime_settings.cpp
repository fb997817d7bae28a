/*
 * Holds one process-wide string, which the setter overwrites and the getter returns by reference,
 * so references taken earlier show later changes.
 */
#include "app/runtime_settings.h"

namespace runtime_settings {
namespace {
std::string& webServiceHostValue() {
    static std::string value;
    return value;
}
}  // namespace

void setWebServiceHost(const std::string& host) { webServiceHostValue() = host; }
const std::string& webServiceHost() { return webServiceHostValue(); }

}  // namespace runtime_settings
