/*
 * Holds the fixed table of dishes and finds a row by food index, first-step tag, step tag or short
 * name. Each lookup walks the table and returns a pointer into it, which stays valid for the whole
 * run, or null when no row matches.
 */
#include "app/dish_table.h"

#include <cstdio>

namespace {

using PS = DishPhotoScreen;

const std::array<Dish, kDishCount> kDishes{{
    {1, "omelet", 0, 0, "Omelet_Note_%d.png", true, 550, PS::Certificate},
    {2, "baconham", 20, 515, "BaconHam_Note_%d.png", false, 550, PS::Certificate},
    {3, "cornflakes", 30, 516, "CornFlaks_Note_%d.png", true, 550, PS::Certificate},
    {4, "fryegg", 40, 0, "Nachos_Note_%d.png", false, 550, PS::Certificate},
    {5, "juice", 50, 517, "Juice_Note_%d.png", false, 550, PS::LastScreen},
    {6, "croissant", 60, 518, "crossiant_note_%d.png", true, 550, PS::Certificate},
    {7, "eggmuffin", 70, 0, "egg_muffin_%d.png", true, 580, PS::Certificate},
}};

}  // namespace

std::string Dish::notePicture(int number) const {
    char name[64];
    // notePictures is the format string, so it must contain exactly one %d; omelet with 3 gives
    // "Omelet_Note_3.png". A name over 63 characters would be cut.
    std::snprintf(name, sizeof name, notePictures, number);
    return name;
}

const std::array<Dish, kDishCount>& dishes() { return kDishes; }

const Dish* dishByIndex(int foodIndex) {
    for (const Dish& dish : kDishes)
        if (dish.foodIndex == foodIndex) return &dish;
    return nullptr;
}

const Dish* dishByTag(int tag) {
    for (const Dish& dish : kDishes)
        if (dish.tag() == tag) return &dish;
    return nullptr;
}

const Dish* dishOfStepTag(int stepTag) {
    // Every dish has fewer than ten steps.
    for (const Dish& dish : kDishes)
        if (stepTag > dish.stepTagBase && stepTag < dish.stepTagBase + 10) return &dish;
    return nullptr;
}

const Dish* dishByName(const std::string& name) {
    for (const Dish& dish : kDishes)
        if (name == dish.name) return &dish;
    return nullptr;
}
