/*
 * The constructor points the engine's trace and log sinks at this object, which appends what
 * arrives to two vectors in order of arrival. Tests read those through the accessors and may empty
 * them between steps with clear(); destruction hands both sinks a null.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"

// Collects the trace events and log lines of one test; the default sinks come back afterwards.
class TraceCapture {
public:
    struct Event {
        double time;
        std::string category;
        std::string text;
    };

    TraceCapture() {
        engine::setTraceSink([this](double time, const std::string& category, const std::string& text) {
            events_.push_back({time, category, text});
        });
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    ~TraceCapture() {
        engine::setTraceSink(nullptr);
        engine::setLogSink(nullptr);
    }
    // The sinks hold the address of this object. A copy would receive nothing, and its destructor
    // would unhook the original.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // This is the live vector, not a snapshot: later events and clear() change it.
    const std::vector<Event>& events() const { return events_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    // The texts traced in one category, in order.
    std::vector<std::string> texts(const std::string& category) const {
        std::vector<std::string> out;
        for (const Event& e : events_) {
            if (e.category == category) out.push_back(e.text);
        }
        return out;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void clear() {
        events_.clear();
        logLines_.clear();
    }

private:
    std::vector<Event> events_;
    std::vector<std::string> logLines_;
};
