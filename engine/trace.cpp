/*
 * Sends trace events, stamped with now(), to one process-wide sink that is copied under a mutex
 * and called after the lock is released, so the sink may itself trace or replace the sink.
 */
#include "engine/trace.h"

#include <mutex>
#include <utility>

#include "engine/clock.h"

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

TraceSink& currentSink() {
    static TraceSink sink;
    return sink;
}

}  // namespace

void setTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void trace(const std::string& category, const std::string& text) {
    TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) sink(now(), category, text);
}

}  // namespace engine
