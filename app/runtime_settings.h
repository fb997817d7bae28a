#pragma once
#include <string>

// Settings that whoever starts the game may give at run time, in place of the build's values.
namespace runtime_settings {

// Scheme and host of the web service (e.g. "http://127.0.0.1:8080"); empty: the build's value.
void setWebServiceHost(const std::string& host);
const std::string& webServiceHost();

}  // namespace runtime_settings
