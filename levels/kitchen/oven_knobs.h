#pragma once
#include <array>
#include <functional>

#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/tool_handover.h"

// The oven of croissant step 4 and egg-muffin step 4 (ovenKnobs), six tasks of the tool
// hand-over: 1 the tray comes in and the closed door is tapped open; 2 the tray is dragged in;
// 3 the open door is tapped shut and a popup with two temperature knobs grows, each knob
// turned 8 degrees per move event while the finger is right of where it took the knob, until
// it sets at 130; 4 the power button bakes; 5 it switches off; 6 the door opens and the baked
// tray comes out. The step gives its values and its tray's contents.
namespace kitchen {

struct OvenRow {
    engine::Vec2 body;          // design point of the oven body
    const char* trayPicture;    // the tray, outside and inside the oven
    engine::Vec2 trayParked;    // design
    float trayScale;            // x baseScale, outside
    engine::Vec2 trayRest;      // design
    engine::Vec2 dropTarget;    // centred design point
    engine::Vec2 innerAt;       // in the oven body
    float innerScale, innerInScale;
    int innerZ;
    engine::Vec2 trayHint, holdHint;  // design
    engine::Vec2 powerHint;           // centred design point
    float firstBake, secondBake;      // seconds of the bake's two parts; secondBake 0: one part
    engine::Vec2 exitAt;              // in the oven body
    float exitScale;
};

class OvenKnobs {
public:
    static constexpr float kKnobTarget = 130.0f;
    static constexpr float kKnobStep = 8.0f;
    static constexpr int kPowerOn = 10, kBaking = 9, kPowerOff = 20, kOffForGood = 8;

    // Builds the oven, both trays, the knob popup and the drop target on `step`, which has
    // built its hint hand with `handOver`. `bakeChange` is the step's DelayTask(3) and (4).
    void build(LevelFrame& step, const OvenRow& row, ToolHandOver& handOver, std::function<void(int)> bakeChange,
               std::function<void()> toolEntry);

    void ToolEntry();
    void HandIndication();
    void ToolTapCommon();
    void OvenAction();
    void DelayTask(int n);

    void touchesBegan(const engine::Touches& touches);
    void touchesMoved(const engine::Touches& touches);
    void touchesEnded(const engine::Touches& touches);

    bool popupOpen() const { return knobPopup && knobPopup->getTag() == kReadyTag; }

    int selectedKnob = 0;
    std::array<float, 3> knobTargets{};  // [1], [2]
    engine::Vec2 knobTouchStart;
    engine::Vec2 touchInOven;
    engine::Vec2 touchInPopup;
    float popupShift = 0;

    engine::Sprite* ovenBody = nullptr;
    std::array<engine::Sprite*, 3> ovenDials{};
    engine::Sprite* powerButton = nullptr;
    engine::Sprite* ovenLight = nullptr;
    engine::Sprite* innerTray = nullptr;
    engine::Sprite* doorOpen = nullptr;
    engine::Sprite* doorClosed = nullptr;
    engine::Sprite* openDoorSpot = nullptr;
    engine::Sprite* closedDoorSpot = nullptr;
    engine::Sprite* closedDoorHint = nullptr;
    engine::Sprite* openDoorHint = nullptr;
    engine::Sprite* outerTray = nullptr;
    engine::Layer* knobPopup = nullptr;
    std::array<engine::Sprite*, 3> popupKnobs{};
    std::array<engine::Sprite*, 3> knobHints{};

private:
    void openDoor();
    void closeDoor();
    void powerOn();
    void powerOff();
    void turnKnob();
    engine::Vec2 centred(engine::Vec2 p) const;
    engine::Vec2 popupPoint(float x, float y) const;

    LevelFrame* step_ = nullptr;
    const OvenRow* row_ = nullptr;
    ToolHandOver* handOver_ = nullptr;
    std::function<void(int)> bakeChange_;
    std::function<void()> toolEntry_;
};

}  // namespace kitchen
