#include "tools/runner/event_watch.h"

#include <algorithm>

namespace runner {
namespace {

constexpr std::size_t kLastKept = 5;

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The event categories a kind counts.
std::vector<std::string> categoriesOf(const std::string& kind) {
    if (kind == "sound") return {"sound", "music"};
    return {kind};
}

}  // namespace

const std::vector<std::string>& eventKinds() {
    static const std::vector<std::string> kinds = {"scene", "sound", "music", "host", "log",
                                                   "key",   "file",  "system", "http"};
    return kinds;
}

bool isEventKind(const std::string& word) {
    const std::vector<std::string>& kinds = eventKinds();
    return std::find(kinds.begin(), kinds.end(), word) != kinds.end();
}

bool eventMatches(const std::string& kind, const std::string& text, const driver::Event& event) {
    const std::string& seen = event.text;
    if (kind == "sound") {
        if (event.category == "sound") return seen == "effect " + text || seen == "effect " + text + " loop";
        if (event.category == "music") return seen == "play " + text || seen == "play " + text + " loop";
        return false;
    }
    if (event.category != kind) return false;
    if (kind == "scene") return seen == text;
    if (kind == "host") return seen == text || startsWith(seen, text + ' ');
    if (kind == "file") return seen == text || endsWith(seen, '/' + text);
    if (kind == "key") {
        // "KEY VALUE" is the write "KEY=VALUE"; "KEY" any write of the key.
        const std::size_t space = text.find(' ');
        if (space != std::string::npos) return seen == text.substr(0, space) + '=' + text.substr(space + 1);
        return startsWith(seen, text + '=');
    }
    return seen.find(text) != std::string::npos;
}

std::size_t EventWatch::add(const std::string& kind, const std::string& text, double window) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        if (watched_[i].kind == kind && watched_[i].text == text) {
            watched_[i].window = std::max(watched_[i].window, window);
            return i;
        }
    }
    Watched watch;
    watch.kind = kind;
    watch.text = text;
    watch.window = window;
    watched_.push_back(std::move(watch));
    return watched_.size() - 1;
}

void EventWatch::observe(const driver::Event& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++categoryCounts_[event.category];
    std::deque<driver::Event>& last = lastByCategory_[event.category];
    last.push_back(event);
    if (last.size() > kLastKept) last.pop_front();
    for (Watched& watch : watched_) {
        if (!eventMatches(watch.kind, watch.text, event)) continue;
        ++watch.total;
        ++watch.sinceStep;
        if (watch.window >= 0.0 && event.time <= stepStart_ + watch.window + 1e-9) watch.stepTimes.push_back(event.time);
        watch.lastTimes.push_back(event.time);
        if (watch.lastTimes.size() > kLastKept) watch.lastTimes.pop_front();
    }
}

void EventWatch::startStep(double time) {
    std::lock_guard<std::mutex> lock(mutex_);
    stepStart_ = time;
    for (Watched& watch : watched_) {
        watch.sinceStep = 0;
        watch.stepTimes.clear();
    }
}

double EventWatch::stepStart() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stepStart_;
}

std::uint64_t EventWatch::total(std::size_t watch) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_.at(watch).total;
}

std::uint64_t EventWatch::sinceStep(std::size_t watch) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watched_.at(watch).sinceStep;
}

std::uint64_t EventWatch::inWindow(std::size_t watch, double window) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<double>& times = watched_.at(watch).stepTimes;
    return static_cast<std::uint64_t>(
        std::count_if(times.begin(), times.end(), [&](double t) { return t <= stepStart_ + window + 1e-9; }));
}

std::vector<double> EventWatch::lastTimes(std::size_t watch) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::deque<double>& times = watched_.at(watch).lastTimes;
    return {times.begin(), times.end()};
}

std::vector<driver::Event> EventWatch::lastEventsOf(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<driver::Event> events;
    for (const std::string& category : categoriesOf(kind)) {
        const auto it = lastByCategory_.find(category);
        if (it != lastByCategory_.end()) events.insert(events.end(), it->second.begin(), it->second.end());
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const driver::Event& a, const driver::Event& b) { return a.time < b.time; });
    if (events.size() > kLastKept) events.erase(events.begin(), events.end() - kLastKept);
    return events;
}

std::uint64_t EventWatch::categoryCount(const std::string& category) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = categoryCounts_.find(category);
    return it == categoryCounts_.end() ? 0 : it->second;
}

std::map<std::string, std::uint64_t> EventWatch::categoryCounts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return categoryCounts_;
}

}  // namespace runner
