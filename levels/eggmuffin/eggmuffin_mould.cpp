/*
 * Adds the cups, the middle piece and the front rim to a mould as its children, layered so that
 * each row of cups sits between the right pieces.
 */
#include "levels/eggmuffin/eggmuffin_mould.h"

#include "levels/kitchen/kitchen_sprites.h"

namespace eggmuffin_dish {

MouldParts addMouldParts(engine::Sprite& mould, const std::string& cupsName, const char* centreName,
                         const char* frontName) {
    const engine::Vec2 cupAt[] = {{124, 183}, {252, 183}, {395, 182}, {104, 104}, {249, 103}, {398, 103}};
    MouldParts parts;
    for (int k = 1; k <= 6; ++k) {
        const std::string number = std::to_string(k);
        // Cup 4 takes cupAt[3], {104, 104}, and order 3, above the middle piece at 2 and below the
        // rim at 4.
        parts.cups[static_cast<std::size_t>(k - 1)] = kitchen::addPicture(
            mould, "EM_screen3_mold_" + number + ".png", cupsName + number, cupAt[k - 1], 1, k <= 3 ? 1 : 3);
    }
    const engine::Vec2 centre = kitchen::contentCentre(&mould);
    parts.centre = kitchen::addPicture(mould, "EM_screen3_center.png", centreName, centre, 1, 2);
    parts.front = kitchen::addPicture(mould, "EM_screen3_frant.png", frontName, centre, 1, 4);
    return parts;
}

}  // namespace eggmuffin_dish
