#pragma once
#include <string>
#include <vector>

#include "tools/driver/session.h"
#include "tools/runner/player.h"

namespace runner {

// Plays a dish's steps from the tap on its button in the dish selection to its photo screen,
// with its screenshots (player.shot); false, failed through the player, when one did not come.
using DishSteps = bool (*)(driver::Session& session, Player& player);

// A dish the demo can play: its name in the dish table (app/dish_table.h), also its name on the
// command line (`runner --demo NAME`), and what plays it from the tap on its button to its photo
// screen: a script in tools/runner/demos/, or steps played in code.
struct DishDemo {
    const char* name;
    const char* script;  // null for steps in code
    DishSteps steps;     // null for a script
};

// Every dish built so far, in the order `--demo all` plays them. A dish's demo is one row.
const std::vector<DishDemo>& dishDemos();
// By name; null when there is none.
const DishDemo* findDishDemo(const std::string& name);
// The dish is locked behind a rewarded video at the launch: its demo calls the host.
bool isLockedAtLaunch(const DishDemo& demo);
// The dish's script, parsed (none for steps in code); false with `errors` filled when it
// cannot be read or parsed.
bool loadDishScript(const DishDemo& demo, std::vector<Command>& commands, std::vector<std::string>& errors);

// The demo's screenshot of a moment of a dish, "<dish>_<step>_<moment>.png": the step's number
// the one its scene's name ends with (Omelet_Level2, Egg_Muffin_2), the moment's words joined
// by hyphens; "<dish>_photo.png" of its photo screen. The dishes' scripts name theirs so.
std::string momentShotName(const std::string& dish, const std::string& stepScene, const std::string& moment);
std::string photoShotName(const std::string& dish);

// From wherever the game is (the launch, the title screen, a photo screen) to the dish
// selection: on the title, once play answers, a screenshot of it ("title.png") and a tap on
// play; on a photo screen, a tap on home.
// False, after `seconds` of play, when the dish selection did not come (nothing failed).
bool reachDishSelection(driver::Session& session, Player& player, double seconds);
// From the dish selection: the strip dragged until the dish's button is in the middle, a tap
// on it (a locked dish is unlocked first as a player does it: the video offer, the video
// watched, the host's reward), then the dish's script or steps. False when something did not
// come.
bool playDish(driver::Session& session, Player& player, const DishDemo& demo, const std::vector<Command>& script);

}  // namespace runner
