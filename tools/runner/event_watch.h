#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/driver/session.h"

namespace runner {

// The event kinds a check can count: scene, sound, music, host, log, key, file, system, http.
const std::vector<std::string>& eventKinds();
bool isEventKind(const std::string& word);

// Whether `event` counts for a check of `kind` with `text`:
//   scene NAME       the scene entered
//   sound FILE       the effect (looping or not), or the music played
//   host METHOD      the call, with any arguments
//   key KEY [VALUE]  a write of the key (with that value)
//   file NAME        a file written, by name or path
//   music, log, system, http TEXT   the event's text contains TEXT
bool eventMatches(const std::string& kind, const std::string& text, const driver::Event& event);

// Counts, as the events stream by, those that a script's checks ask about, so that nothing
// of the whole event log is kept: for each watched kind and text the total since the start,
// the count since the last step started and, up to the longest window asked for, the times.
// Events may come from other threads.
class EventWatch {
public:
    // Watches `kind` `text` (once for the same pair); `window` is the longest `within` it is
    // checked with (negative: none). Returns the watch's index.
    std::size_t add(const std::string& kind, const std::string& text, double window);
    void observe(const driver::Event& event);
    // A step starts at `time`: the counts since the step begin again.
    void startStep(double time);
    double stepStart() const;

    std::uint64_t total(std::size_t watch) const;
    std::uint64_t sinceStep(std::size_t watch) const;
    // Matches from the step's start to `window` seconds after it.
    std::uint64_t inWindow(std::size_t watch, double window) const;
    // The times of the last few matches (since the start), oldest first.
    std::vector<double> lastTimes(std::size_t watch) const;
    // The last few events of the kind's categories, oldest first, for failure messages.
    std::vector<driver::Event> lastEventsOf(const std::string& kind) const;
    // Events per category since the start.
    std::map<std::string, std::uint64_t> categoryCounts() const;
    std::uint64_t categoryCount(const std::string& category) const;

private:
    struct Watched {
        std::string kind, text;
        double window = -1.0;
        std::uint64_t total = 0, sinceStep = 0;
        std::vector<double> stepTimes;  // since the step's start, within `window`
        std::deque<double> lastTimes;
    };
    mutable std::mutex mutex_;
    std::vector<Watched> watched_;
    double stepStart_ = 0.0;
    std::map<std::string, std::deque<driver::Event>> lastByCategory_;
    std::map<std::string, std::uint64_t> categoryCounts_;
};

}  // namespace runner
