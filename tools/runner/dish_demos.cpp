/*
 * Plays the game's dishes as demos, taking screenshots and reporting progress and failures through
 * the player. reachDishSelection() gets from the current scene to the dish selection, and
 * playDish() then picks a dish there and plays it, either from parsed script commands or through a
 * function that chains the dish's steps. A caller loads the commands with loadDishScript()
 * beforehand and passes them in, since playDish() doesn't read them itself. The table in
 * dishDemos() decides which of the two ways a dish uses.
 */
#include "tools/runner/dish_demos.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/dish_table.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "tools/driver/baconham_play.h"
#include "tools/driver/cornflakes_play.h"
#include "tools/driver/croissant_play.h"
#include "tools/driver/dish_pick.h"
#include "tools/driver/eggmuffin_play.h"
#include "tools/driver/fryegg_play.h"
#include "tools/driver/juice_play.h"

#ifndef DEMO_SCRIPT_DIR
#error "DEMO_SCRIPT_DIR (the dishes' demo scripts) is not set by the build"
#endif

namespace runner {
namespace {

// Simulated time, so up to 1800 frames at 60 a second, however long they take in real time.
constexpr double kAnswerSeconds = 30.0;
// The title screen with its play button, the moment before the tap.
constexpr const char* kTitleShot = "title.png";

// The cast gives null both for a missing node and for one that is not a menu, so either counts as
// off.
bool menuOn(const driver::Session& session) {
    const auto* bar = dynamic_cast<const engine::Menu*>(session.find("menuBar"));
    return bar && bar->isEnabled();
}

// The title screen is past its loading animation and its play button answers.
bool titleReadyToPlay(const driver::Session& session) {
    if (session.sceneName() != "Splash") return false;
    const auto* menu = dynamic_cast<const engine::Menu*>(session.find("titleMenu"));
    return menu && menu->isEnabled() && session.isShown("playSprite");
}

// The right scene alone is not enough: the transition must be over, the menu enabled, and the
// screen node free of running actions, so that a pick does not land on a screen still moving.
// `screen` is tested before it is used, as the node may be missing.
bool dishSelectionReady(const driver::Session& session) {
    const engine::Node* screen = session.find("LevelSelect");
    return session.sceneName() == "LevelSelect" && !engine::director().isTransitioning() && menuOn(session) && screen &&
           screen->getNumberOfRunningActions() == 0;
}

// Steps played in code report what did not come, and each moment as a screenshot.
// Once the last step has handed over, the photo screen shows the photo.
constexpr double kPhotoScreenSeconds = 2.0;

// Runs `play` with a place for its failure text and a callback that shoots a named moment. On
// success it lets 120 frames pass before the photo shot; on failure it takes no photo and reports
// the text that `play` left in `failure`.
template <typename Play>
bool playInCode(driver::Session& session, Player& player, const char* dish, Play play) {
    std::string failure;
    // The scene name is read at each call, so one callback serves all the steps of a dish and its
    // shots carry the step that is running then.
    const auto moment = [&session, &player, dish](const std::string& what) {
        player.shot(momentShotName(dish, session.sceneName(), what));
    };
    if (play(failure, moment)) {
        session.advance(kPhotoScreenSeconds);
        player.shot(photoShotName(dish));
        return true;
    }
    player.failed(std::string("demo: the ") + dish + " did not go on: " + failure);
    return false;
}

bool playCornFlakes(driver::Session& session, Player& player) {
    return playInCode(session, player, "cornflakes", [&session](std::string& failure, const auto& moment) {
        // The && chain stops at the first step that fails, so `failure` holds that step's reason
        // and no later step runs in the wrong scene. The other dishes chain their steps the same
        // way.
        return driver::cornflakes_play::playStep1(session, failure, moment) &&
               driver::cornflakes_play::playStep2(session, failure, moment);
    });
}

bool playBaconHam(driver::Session& session, Player& player) {
    return playInCode(session, player, "baconham", [&session](std::string& failure, const auto& moment) {
        return driver::baconham_play::playStep1(session, failure, moment) &&
               driver::baconham_play::playStep2(session, failure, moment) &&
               driver::baconham_play::playStep3(session, failure, moment);
    });
}

bool playFryEgg(driver::Session& session, Player& player) {
    return playInCode(session, player, "fryegg", [&session](std::string& failure, const auto& moment) {
        return driver::fryegg_play::playStep1(session, failure, moment) &&
               driver::fryegg_play::playStep2(session, failure, moment);
    });
}

bool playCroissant(driver::Session& session, Player& player) {
    return playInCode(session, player, "croissant", [&session](std::string& failure, const auto& moment) {
        using namespace driver::croissant_play;
        return playStep1(session, failure, moment) && playStep2(session, failure, moment) &&
               playStep3(session, failure, moment) && playStep4(session, failure, moment) &&
               playStep5(session, failure, moment);
    });
}

bool playJuice(driver::Session& session, Player& player) {
    return playInCode(session, player, "juice", [&session](std::string& failure, const auto& moment) {
        return driver::juice_play::playDish(session, failure, moment);
    });
}

bool playEggMuffin(driver::Session& session, Player& player) {
    return playInCode(session, player, "eggmuffin", [&session](std::string& failure, const auto& moment) {
        return driver::eggmuffin_play::playStep1(session, failure, moment) &&
               driver::eggmuffin_play::playStep2(session, failure, moment) &&
               driver::eggmuffin_play::playStep3(session, failure, moment) &&
               driver::eggmuffin_play::playStep4(session, failure, moment) &&
               driver::eggmuffin_play::playStep5(session, failure, moment);
    });
}

}  // namespace

// Builds the file name from the dish, the number ending the scene's name and the moment. For
// "juice", "Cook12" and "lid on", `digits` walks back from 6 to 4, the tail "12" is kept, and the
// result is "juice_12_lid-on.png". A scene name without trailing digits leaves the number and its
// underscore out. Moments that differ only in punctuation or spaces get the same name.
std::string momentShotName(const std::string& dish, const std::string& stepScene, const std::string& moment) {
    std::size_t digits = stepScene.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stepScene[digits - 1]))) --digits;
    std::string name = dish + "_";
    if (digits < stepScene.size()) name += stepScene.substr(digits) + "_";
    for (const char c : moment) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return name + ".png";
}

std::string photoShotName(const std::string& dish) { return dish + "_photo.png"; }

const std::vector<DishDemo>& dishDemos() {
    // Each row sets either a script file or a step function and leaves the other null;
    // loadDishScript() and playDish() branch on that. The list is static, so the pointers
    // findDishDemo() returns stay valid after the call.
    static const std::vector<DishDemo> demos = {
        {"omelet", "omelet.txt", nullptr},
        {"baconham", nullptr, playBaconHam},
        {"cornflakes", nullptr, playCornFlakes},
        {"fryegg", nullptr, playFryEgg},
        {"juice", nullptr, playJuice},
        {"croissant", nullptr, playCroissant},
        {"eggmuffin", nullptr, playEggMuffin},
    };
    return demos;
}

const DishDemo* findDishDemo(const std::string& name) {
    for (const DishDemo& demo : dishDemos())
        if (name == demo.name) return &demo;
    return nullptr;
}

bool isLockedAtLaunch(const DishDemo& demo) {
    const Dish* dish = dishByName(demo.name);
    // A name the dish table lacks counts as not locked.
    return dish && dish->videoItemNumber != 0;
}

bool loadDishScript(const DishDemo& demo, std::vector<Command>& commands, std::vector<std::string>& errors) {
    // Old commands are dropped on every path, while `errors` is only added to, so a caller can
    // gather the errors of several demos in one list.
    commands.clear();
    // A dish played in code has nothing to load, which is a success with no commands.
    if (!demo.script) return true;
    const std::string path = std::string(DEMO_SCRIPT_DIR) + "/" + demo.script;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back("cannot read " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ParseResult parsed = parseGameScript(text.str());
    for (const std::string& error : parsed.errors) errors.push_back(path + ": " + error);
    // The commands are handed over even when some lines had errors; the return value tells whether
    // the script parsed cleanly.
    commands = std::move(parsed.commands);
    return parsed.errors.empty();
}

// Ends at once in the loop's terms when the selection is already the current scene, and then only
// waits for it to answer. `seconds` limits the way there; the wait for the selection has its own
// limit on top. Running out of time on the way, or the engine ending, returns false without a
// report to the player, unlike a selection that does not answer.
bool reachDishSelection(driver::Session& session, Player& player, double seconds) {
    // The limit is a frame number: 2.5 seconds means 150 frames from now.
    const std::uint64_t end = session.frameCount() + static_cast<std::uint64_t>(std::llround(seconds * 60.0));
    std::string tappedOn;  // one tap per scene visit
    while (session.sceneName() != "LevelSelect") {
        if (session.frameCount() >= end || !session.running()) return false;
        session.frames(1);
        const std::string scene = session.sceneName();
        // The tapped scene can stay current for some frames after the tap; this keeps those frames
        // from tapping again.
        if (scene == tappedOn) continue;
        if (titleReadyToPlay(session)) {
            tappedOn = scene;
            // Shot before the tap, while the title is still on screen.
            player.shot(kTitleShot);
            player.say("tap play");
            session.tap(session.find("playSprite"));
        } else if ((scene == "Certificate" || scene == "LastScreen") && menuOn(session)) {
            tappedOn = scene;
            player.say("home");
            session.tap(session.find("homeButton"));
        }
    }
    if (session.waitUntil([&] { return dishSelectionReady(session); }, kAnswerSeconds)) return true;
    player.failed("demo: the dish selection did not answer");
    return false;
}

bool playDish(driver::Session& session, Player& player, const DishDemo& demo, const std::vector<Command>& script) {
    const Dish* dish = dishByName(demo.name);
    std::string failure;
    const auto said = [&player, &demo](const std::string& move) {
        // Puts the dish's name into the general pick message, so "pick the dish" is said as "pick
        // the juice"; other moves pass unchanged. The text must match the one pickDish() reports
        // exactly.
        player.say(move == "pick the dish" ? std::string("pick the ") + demo.name : move);
    };
    // The table's foodIndex counts one higher than the index passed here, so 3 becomes 2. A dish
    // missing from the table falls back to index 0.
    if (!driver::pickDish(session, dish ? dish->foodIndex - 1 : 0, failure, said)) {
        player.failed(std::string("demo: the ") + demo.name + ": " + failure);
        return false;
    }
    // A step function takes precedence, and `script` is then ignored.
    return demo.steps ? demo.steps(session, player) : player.play(script);
}

}  // namespace runner
