/*
 * Keeps one table of named values and serves reads and writes of them as text. Each row hides its
 * value's type behind two closures built by `entry` from a `reach` function, and the overloads of
 * toText, fromText and kindOf are picked by that type at compile time. The pointer is fetched anew
 * on every read or write, so a row may have a value at one moment and none at the next. New text
 * is parsed into a temporary first, so a refused write leaves the old value as it was.
 */
#include "tools/driver/game_state_table.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <type_traits>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "levels/frame/level_frame.h"

namespace driver {
namespace {

std::string toText(int value) { return std::to_string(value); }
std::string toText(bool value) { return value ? "true" : "false"; }
std::string toText(const std::string& value) { return value; }

// Accepts a whole decimal number only: "12" and "-3" pass, while "12x" and "12 " leave `end` on a
// leftover character and are refused. `out` is untouched on refusal.
bool fromText(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number look bad.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The INT_MIN and INT_MAX tests matter where long is wider than int: 3000000000 then parses
    // without an error but would not survive the cast.
    if (*end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}
// Reading gives back "true" or "false" even when the value was set with "1" or "0".
bool fromText(const std::string& text, bool& out) {
    if (text != "true" && text != "false" && text != "1" && text != "0") return false;
    out = text == "true" || text == "1";
    return true;
}
bool fromText(const std::string& text, std::string& out) {
    out = text;
    return true;
}

// The argument's value is ignored; its type alone picks the wording for the refusal message.
const char* kindOf(int) { return "a whole number"; }
const char* kindOf(bool) { return "true or false"; }
const char* kindOf(const std::string&) { return "a text"; }

// One value by name; `reach` gives a reference to it, or null when it has none now.
struct Entry {
    const char* name;
    std::function<bool(std::string&)> read;
    // An empty result means the value was set; otherwise it is the reason why not.
    std::function<std::string(const std::string&)> write;
};

// `Value` comes from what `reach` returns, so an int* gives an int row. `name` is kept as a bare
// pointer, both in the row and in the write closure, so it must outlive the table, as a string
// literal does.
template <typename Reach>
Entry entry(const char* name, Reach reach) {
    using Value = std::remove_pointer_t<decltype(reach())>;
    Entry made{name, nullptr, nullptr};
    made.read = [reach](std::string& out) {
        const Value* value = reach();
        if (!value) {
            out = "no step runs";
            return false;
        }
        out = toText(*value);
        return true;
    };
    made.write = [reach, name](const std::string& text) -> std::string {
        Value* value = reach();
        if (!value) return std::string(name) + ": no step runs";
        Value parsed{};
        // `parsed` is still needed on failure, to choose the kindOf overload: setting toolPhase to
        // "x" gives "toolPhase takes a whole number, not 'x'".
        if (!fromText(text, parsed)) return std::string(name) + " takes " + kindOf(parsed) + ", not '" + text + "'";
        *value = parsed;
        return std::string();
    };
    return made;
}

// The running step, or null.
LevelFrame* runningStep() {
    // Asked before the director is used, so a script may read the table while no engine runs.
    if (!engine::engineRunning()) return nullptr;
    engine::Scene* scene = engine::director().getRunningScene();
    if (!scene) return nullptr;
    for (const engine::NodePtr& child : scene->getChildren())
        if (auto* step = dynamic_cast<LevelFrame*>(child.get())) return step;
    return nullptr;
}

// How a game state value is reached: the one line to change when the globals move.
#define GAME_STATE(value) entry(#value, [] { return &gameState.value; })

const std::vector<Entry>& entries() {
    // Built on the first call and constant from then on, which keeps the row pointers that `find`
    // hands out valid.
    static const std::vector<Entry> table = {
        GAME_STATE(FoodIndex),
        GAME_STATE(LevelNumber),
        GAME_STATE(indexScene),
        GAME_STATE(loadingScreenTag),
        GAME_STATE(adTypeIndex),
        GAME_STATE(RingIndex),
        GAME_STATE(AlertIndex),
        GAME_STATE(AlertIndexEx),
        GAME_STATE(AlertIndex_MoreGame),
        GAME_STATE(requestVideoItemIndex),
        GAME_STATE(AdManage),
        GAME_STATE(IsBannerShow),
        GAME_STATE(isAvail),
        GAME_STATE(bannerAdLocation),
        GAME_STATE(deviceOrientation),
        GAME_STATE(AccountNo),
        GAME_STATE(BannerSec),
        GAME_STATE(WhichGame),
        GAME_STATE(BannerNo),
        GAME_STATE(isDebug),
        GAME_STATE(selectedShape),
        GAME_STATE(SelecetedFruitIndex),
        GAME_STATE(SelectedPlate),
        GAME_STATE(SelectedGlass),
        GAME_STATE(SelectedSpoon),
        GAME_STATE(SelectedSouce),
        GAME_STATE(RollCount),
        GAME_STATE(isWebPosterLoaded),
        GAME_STATE(isLoadChartBoost),
        GAME_STATE(isNewGameTextureLoaded),
        GAME_STATE(webIconLink_Stable),
        GAME_STATE(webPosterURL),
        GAME_STATE(webPosterGameLink),
        GAME_STATE(isLoadedAllImageFromServer),
        GAME_STATE(CallCount),
        entry("toolPhase", []() -> int* {
            LevelFrame* step = runningStep();
            return step ? &step->toolPhase : nullptr;
        }),
    };
    return table;
}

#undef GAME_STATE

const Entry* find(const std::string& name) {
    for (const Entry& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

std::vector<std::string> gameStateNames() {
    std::vector<std::string> names;
    for (const Entry& e : entries()) names.push_back(e.name);
    return names;
}

bool readGameState(const std::string& name, std::string& value) {
    const Entry* e = find(name);
    if (!e) {
        value = "no state '" + name + "'";
        return false;
    }
    return e->read(value);
}

std::string writeGameState(const std::string& name, const std::string& value) {
    const Entry* e = find(name);
    return e ? e->write(value) : "no state '" + name + "'";
}

}  // namespace driver
