#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/sprite.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/kitchen/tool_handover.h"

// Egg-muffin step 3: six cups filled spoon by spoon. The bowl and a spoon slide in beside the
// mould; a tap on the empty spoon scoops batter (the batter in the bowl sinks and shrinks), a
// drag of the loaded spoon over the mould pours it into the next empty cup, which grows from
// nothing. After the sixth cup the bowl and spoon leave and Next leads to step 4. The spoon's
// load is its opacity: 255 empty, 254 loaded.
class Egg_Muffin_3 : public eggmuffin_dish::NextDisablingStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static constexpr const char* kName = "Egg_Muffin_3";
    static constexpr int kCups = 6;
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_3();
    ~Egg_Muffin_3() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void ToolTapCommon();
    // 15: the Next button; other codes nothing.
    void DelayTask(int code) override;

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // isToolHeld, touchPoint, hintHand
    int cupsFilled = 0;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::GridNode* bowlGrid = nullptr;
    engine::Sprite* batter = nullptr;
    engine::Sprite* finalMix = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* spoonFill = nullptr;
    engine::Sprite* moldBack = nullptr;
    engine::Sprite* moldCenter = nullptr;
    engine::Sprite* moldFront = nullptr;
    std::array<engine::Sprite*, kCups> cups{};  // cup 1 first
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* pourTarget = nullptr;
    engine::Sprite* table = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;

private:
    void scoop();
    void pourIntoCup();
};
