/*
 * Formats a printf-style line, gives it to the installed sink, or to standard error if there is
 * none, and then traces it; the mutex covers only replacing and copying the sink, so several
 * threads may be inside one sink at once.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "engine/trace.h"

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void log(const char* format, ...) {
    char small[512];
    std::string line;

    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass, for lines of 512 bytes or more, needs
    // its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(length));
    } else {
        line.resize(static_cast<std::size_t>(length));
        std::vsnprintf(&line[0], line.size() + 1, format, again);
    }
    va_end(again);

    // The sink is copied so that it runs unlocked: a sink may itself log or be replaced.
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    trace("log", line);
}

}  // namespace engine
