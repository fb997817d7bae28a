#pragma once
#include <array>
#include <string>

// The seven dishes, each once: what the dish selection, the popups, the loading popup and the
// photo screens need to know of a dish. A dish's steps register themselves (app/step_registry.h).
enum class DishPhotoScreen { Certificate, LastScreen };

struct Dish {
    int foodIndex;               // FoodIndex: 1 omelet .. 7 egg muffin
    const char* name;            // short name: "omelet", "baconham", ... (runner demos, logs)
    int stepTagBase;             // a step's tag is this plus its number (omelet 0, the others 10 x foodIndex)
    int videoItemNumber;         // the rewarded video that unlocks it on the dish selection; 0: never locked
    const char* notePictures;    // the recipe-note pictures, printf with the step number
    bool photoTitle;             // the photo screen shows the title, and saves it with the photo
    float photoTitleY;           // design y of the title shown on the photo screen
    DishPhotoScreen photoScreen;    // where its last step leads

    // The tag of its first step: the dish button's tag and its loadingScreenTag.
    int tag() const { return stepTagBase + 1; }
    // The recipe-note picture of its step `number`.
    std::string notePicture(int number) const;
};

constexpr int kDishCount = 7;
const std::array<Dish, kDishCount>& dishes();

// The dish with this FoodIndex, or null.
const Dish* dishByIndex(int foodIndex);
// The dish whose step 1 has this tag (1, 21, 31, ..., 71), or null.
const Dish* dishByTag(int tag);
// The dish of the step with this tag (omelet 1..5, bacon and ham 21..23, ...), or null.
const Dish* dishOfStepTag(int stepTag);
// The dish named so ("omelet", "baconham", ...), or null.
const Dish* dishByName(const std::string& name);
