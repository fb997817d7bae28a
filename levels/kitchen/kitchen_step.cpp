/*
 * Carries out the kitchen part of a step's set-up from its StepSetUp row and keeps the choice-list
 * widgets in line with the step's input. The frame's hooks drive it: one adds the hint hand, one
 * builds the extra brushes and render textures, one switches the widgets, and one hands the locked
 * items to the video unlock poll. The row is read again on later calls, not copied, and the widget
 * pointers are members that other code fills.
 */
#include "levels/kitchen/kitchen_step.h"

#include <cstdio>
#include <string>

#include "app/video_lock.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/render_texture.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

SetUpExtra brush(const char* name, const char* picture, int count) {
    return {ExtraKind::Brush, name, picture, count, -50};
}
SetUpExtra renderTexture(const char* name, int drawOrder) {
    return {ExtraKind::RenderTexture, name, nullptr, 1, drawOrder};
}

// The static local lives until the program ends, so a step can keep a reference to it.
const StepSetUp& plainSetUp() {
    static const StepSetUp plain{};
    return plain;
}

// setUp_ is a reference, so the row passed in must outlive the step; a temporary would leave it
// dangling.
KitchenStep::KitchenStep(const char* name, const StepData& frame, const StepSetUp& setUp)
    : LevelFrame(name, frame), setUp_(setUp) {}

void KitchenStep::addBeforeMenuBar() {
    if (!setUp_.hintHand) return;
    setUpHand = addPicture(*this, "Indication_Hand.png", "hintHand", {}, baseScale, kSetUpHandZ);
    setUpHand->setVisible(false);
}

// Clearing the list first keeps pointers from an earlier set-up out of it. A render texture that
// cannot be made gets no entry.
void KitchenStep::addAfterInputSwitch() {
    extras_.clear();
    for (const SetUpExtra& extra : setUp_.extras) {
        if (extra.kind == ExtraKind::RenderTexture) {
            if (engine::RenderTexture* texture = addScreenTexture(extra.name, extra.drawOrder))
                extras_.push_back(texture);
            // Leaving here also keeps a render texture's null picture away from the std::string
            // below, which must not be built from null.
            continue;
        }
        for (int i = 1; i <= extra.count; ++i) {
            std::string file = extra.picture;
            std::string name = extra.name;
            // With a count above 1 the picture is a printf pattern: "mask%d.png" with count 3 and
            // name "mask" gives mask1.png to mask3.png, named mask1 to mask3. With a count of 1 it
            // is used as written. The buffer holds 63 characters, and a longer file name is cut.
            if (extra.count > 1) {
                char numbered[64];
                std::snprintf(numbered, sizeof numbered, extra.picture, i);
                file = numbered;
                name += std::to_string(i);
            }
            extras_.push_back(addBrush(file, name));
        }
    }
}

engine::RenderTexture* KitchenStep::addScreenTexture(const char* name, int drawOrder) {
    const int width = engine::clampedInt(visibleSize.width);
    const int height = engine::clampedInt(visibleSize.height);
    engine::RenderTexturePtr texture = engine::RenderTexture::create(width, height);
    if (!texture) return nullptr;
    texture->setName(name);
    texture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    texture->setVisible(false);
    addChild(texture, drawOrder);
    return texture.get();
}

// The erase blend makes the sprite take away what it is drawn over instead of adding its own
// colours.
engine::Sprite* KitchenStep::addBrush(const std::string& picture, const std::string& name) {
    engine::Sprite* sprite = addPicture(*this, picture, name, {}, 1.0f, -50);
    sprite->setBlendFunc(engine::BlendFunc::erase());
    return sprite;
}

void KitchenStep::onExit() {
    // Only a lowered volume is set back, so leaving a step that never touched it changes nothing.
    if (engine::audio().musicVolume() != 1.0f) engine::audio().setMusicVolume(1.0f);
    LevelFrame::onExit();
}

// Null entries are skipped, and a list that has not been built yet is left out, so this may run
// before the choice list exists.
void KitchenStep::switchStepInput(bool enabled) {
    switch (setUp_.picker) {
        case PickerSwitch::None:
            break;
        case PickerSwitch::ScrollThenCategories:
            if (itemScroll) {
                itemScroll->setEnabled(enabled);
                itemScroll->setTouchEnabled(enabled);
            }
            for (engine::Widget* widget : categoryButtons) {
                if (!widget) continue;
                widget->setEnabled(enabled);
                widget->setTouchEnabled(enabled);
            }
            break;
        case PickerSwitch::ScrollThenItems:
            if (itemScroll) {
                itemScroll->setEnabled(enabled);
                itemScroll->setTouchEnabled(enabled);
            }
            for (engine::Widget* widget : itemButtons)
                if (widget) widget->setEnabled(enabled);
            break;
        case PickerSwitch::CategoriesThenScroll:
            for (engine::Widget* widget : categoryButtons)
                if (widget) widget->setEnabled(enabled);
            if (itemScroll) {
                itemScroll->setTouchEnabled(enabled);
                itemScroll->setEnabled(enabled);
            }
            break;
    }
}

// Gathers the watched items afresh on each call, because badges and category lists can appear
// later. A range {4, 6, 2} adds items 4, 5 and 6 once categoryListBuilt[2] is true, and nothing
// before. Categories must stay within 1 to 3 to fit that array.
void KitchenStep::pollStep() {
    const std::vector<UnlockRange>& ranges = setUp_.unlock;
    if (ranges.empty()) return;
    std::vector<video_lock::LockedBadge> watched;
    for (const UnlockRange& range : ranges) {
        // A category's keys are read only once its list has been built.
        if (range.category > 1 && !categoryListBuilt[static_cast<std::size_t>(range.category)]) continue;
        for (int item = range.first; item <= range.last; ++item) {
            const auto badge = videoBadges.find(item);
            // An item without a badge is still watched, with a null badge.
            watched.push_back({item, badge == videoBadges.end() ? nullptr : badge->second});
        }
    }
    // The unlock closes the offer, so it switches the input on as a popup's close does.
    video_lock::videoUnlockPoll(this, watched, [this](bool on) {
        if (on) {
            resumeInputAfterPopup();
        } else {
            TouchStatus(false);
        }
    });
}

}  // namespace kitchen
