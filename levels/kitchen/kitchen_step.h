#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/frame/step_data.h"

namespace engine {
class RenderTexture;
class ScrollView;
class Widget;
}  // namespace engine

// The kitchen side of every step's set-up: the columns of the set-up that the frame's row
// does not hold (the set-up hand, the extra nodes of the last stage, the second centring
// constant), and the choice-list widgets that the frame's input switch and per-frame poll
// cover. Every step derives from KitchenStep and passes its two rows, written in its own file.
namespace kitchen {

// A node of the set-up's last stage ("other set-up"), named after its member.
enum class ExtraKind {
    Brush,          // a picture drawn with the erase blend, at z -50 (brushes, stamps, masks)
    RenderTexture,  // of the visible size, at the visible area's centre, hidden
};
struct SetUpExtra {
    ExtraKind kind;
    const char* name;     // the member's name; with a count, name1 .. nameN
    const char* picture;  // brushes; "%d" is replaced by 1 .. count
    int count;            // 1, or the number of numbered brushes
    int drawOrder;        // render textures: 10, or 12 for omelet step 5's table
};
SetUpExtra brush(const char* name, const char* picture, int count = 1);
SetUpExtra renderTexture(const char* name, int drawOrder = 10);

// The choice-list widgets that the input switch also turns on and off, and in which order.
enum class PickerSwitch {
    None,
    ScrollThenCategories,  // list (enabled, touch), then each category button (enabled, touch)
    ScrollThenItems,       // list (enabled, touch), then each item button (enabled)
    CategoriesThenScroll,  // each category button (enabled), then the list (touch, enabled)
};

// Items whose video locks the per-frame poll watches; a range of a later category only once
// that category's list exists.
struct UnlockRange {
    int first;
    int last;
    int category;  // 1: always
};

struct StepSetUp {
    float shiftConstant2 = 0;  // shiftX2 = (scaleX - baseScale) * this (the corn-flakes steps' second group)
    bool hintHand = false;     // the set-up builds the step's hint hand before the menu bar
    std::vector<SetUpExtra> extras;
    PickerSwitch picker = PickerSwitch::None;
    std::vector<UnlockRange> unlock;
};
// The row of a step with none of these.
const StepSetUp& plainSetUp();

class KitchenStep : public LevelFrame {
public:
    const StepSetUp& kitchenSetUp() const { return setUp_; }

    // shiftX2 = (scaleX - baseScale) * shiftConstant2, once the scale factors are set.
    float shiftX2() const { return (scaleX - baseScale) * setUp_.shiftConstant2; }

    // The set-up hand ("Indication_Hand.png", baseScale, z 12, hidden), where the row has one;
    // the start hooks point it with ArrowMove.
    static constexpr int kSetUpHandZ = 12;
    engine::Sprite* setUpHand = nullptr;

    // --- the choice-list widgets (the choice scroller fills them) ---
    engine::ScrollView* itemScroll = nullptr;
    std::vector<engine::Widget*> categoryButtons;
    std::vector<engine::Widget*> itemButtons;
    std::map<int, engine::Sprite*> videoBadges;  // by item number
    std::array<bool, 4> categoryListBuilt{};     // [category], 1 to 3

    bool init() override { return setUpStep(); }
    // Leaving a step brings the music back to full volume, however the step lowered it.
    void onExit() override;

protected:
    KitchenStep(const char* name, const StepData& frame, const StepSetUp& setUp);

    void addBeforeMenuBar() override;
    void addAfterInputSwitch() override;
    void switchStepInput(bool enabled) override;
    void pollStep() override;

    // A hidden render texture of the visible size at the visible area's centre, named; null
    // when it cannot be made.
    engine::RenderTexture* addScreenTexture(const char* name, int drawOrder);
    // A picture drawn with the erase blend, named, at z -50 (never seen on screen).
    engine::Sprite* addBrush(const std::string& picture, const std::string& name);

    // The row's extras, as built by the set-up, in the row's order.
    const std::vector<engine::Node*>& setUpExtras() const { return extras_; }

private:
    const StepSetUp& setUp_;
    std::vector<engine::Node*> extras_;
};

}  // namespace kitchen
