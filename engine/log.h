#pragma once
#include <functional>
#include <string>

namespace engine {

// printf-style log lines. The sink receives each formatted line without a trailing newline;
// the default sink writes to standard error. Every line is also traced as "log".
using LogSink = std::function<void(const std::string& line)>;

void setLogSink(LogSink sink);  // an empty sink restores standard error
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
