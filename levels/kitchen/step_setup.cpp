/*
 * Keeps one table row per kitchen step and turns it into what the frame's set-up needs.
 * kitchenOf() hands over the background, the shift constant and two hooks. The hooks look the row
 * up again by step id: one adds the hint hand if the row asks for it, the other builds the row's
 * brushes and render textures. All these nodes become children of the step, and the table is
 * constant once built.
 */
#include "levels/kitchen/step_setup.h"

#include <cstdio>
#include <string>

#include "engine/render_texture.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {

using S = StepId;
constexpr const char* kPlainBackground = "scene1_bg.png";
constexpr const char* kHamBackground = "breakfast_ham_bg.png";
constexpr float kNotShifted = 0;

SetUpExtra brush(const char* name, const char* picture, int count = 1) {
    return {ExtraKind::Brush, name, picture, count, -50};
}
SetUpExtra renderTexture(const char* name, int z = 10) { return {ExtraKind::RenderTexture, name, nullptr, 1, z}; }

std::vector<StepSetUp> makeRows() {
    const SetUpExtra snapshot = renderTexture("snapshotTexture");
    const SetUpExtra butterBrush = brush("eraseBrush", "egg_screen2_butter_pan2.png");
    return {
        {S::O1, kPlainBackground, 281, 0, false, {}},
        {S::O2, kPlainBackground, 319, 0, false, {}},
        {S::O3, kPlainBackground, kNotShifted, 0, false, {}},
        {S::O4, kPlainBackground, kNotShifted, 0, false, {}},
        {S::O5, kPlainBackground, kNotShifted, 0, false,
         {brush("omeletBrush", "omalte_final_omeletbrush.png"), renderTexture("windowTexture"),
          brush("biteStamp", "eating.png"), renderTexture("tableRenderTexture", 12)}},
        {S::B1, kPlainBackground, 319, 0, true, {}},
        {S::B2, kHamBackground, 319, 0, true, {butterBrush, snapshot}},
        {S::B3, kHamBackground, 319, 0, false, {}},
        {S::C1, kPlainBackground, 319, 669, false, {brush("eraseBrush", "web_close.png"), snapshot}},
        {S::C2, kPlainBackground, 319, 508, false, {brush("biteMasks", "chocolate_screen2_eat%d.png", 9), snapshot}},
        {S::F1, kPlainBackground, 319, 0, true, {butterBrush, snapshot}},
        {S::F2, kPlainBackground, kNotShifted, 0, false, {brush("biteStamp", "eating.png"), snapshot}},
    };
}

void beforeMenuBar(LevelFrame& step) {
    const StepSetUp* row = stepSetUp(step.step().id);
    if (row && row->hintHand) addSetUpHintHand(step);
}

void afterInputSwitch(LevelFrame& step) { addSetUpExtras(step); }

}  // namespace

const std::vector<StepSetUp>& allStepSetUps() {
    // Built on the first call and kept for the rest of the run, so the row pointers that
    // stepSetUp() gives out stay valid.
    static const std::vector<StepSetUp> rows = makeRows();
    return rows;
}

const StepSetUp* stepSetUp(StepId step) {
    for (const StepSetUp& row : allStepSetUps())
        if (row.step == step) return &row;
    return nullptr;
}

LevelFrame::Kitchen kitchenOf(StepId step) {
    const StepSetUp* row = stepSetUp(step);
    // A step without a row still gets a plain, unshifted background, but neither hook is passed
    // on.
    if (!row) return {kPlainBackground, kNotShifted};
    return {row->background, row->shiftConstant, &beforeMenuBar, &afterInputSwitch};
}

float shiftX2Of(const LevelFrame& step) {
    const StepSetUp* row = stepSetUp(step.step().id);
    // With scaleX 1.5, baseScale 1.2 and a constant of 669 this gives 0.3 * 669 = 200.7. Equal
    // scales, or a step without a row, give 0.
    return row ? (step.scaleX - step.baseScale) * row->shiftConstant2 : 0.0f;
}

engine::Sprite* addSetUpHintHand(LevelFrame& step) {
    engine::Sprite* hand = addPicture(step, "Indication_Hand.png", "hintHand", {}, step.baseScale, kSetUpHandZ);
    hand->setVisible(false);
    step.hintHand[6] = hand;
    return hand;
}

std::vector<engine::Node*> addSetUpExtras(LevelFrame& step) {
    std::vector<engine::Node*> made;
    const StepSetUp* row = stepSetUp(step.step().id);
    if (!row) return made;
    for (const SetUpExtra& extra : row->extras) {
        if (extra.kind == ExtraKind::RenderTexture) {
            // The texture takes whole pixels, so a fraction in the visible size is dropped.
            const int width = static_cast<int>(step.visibleSize.width);
            const int height = static_cast<int>(step.visibleSize.height);
            engine::RenderTexturePtr texture = engine::RenderTexture::create(width, height);
            // A texture that cannot be created is skipped without stopping the other extras, so
            // the returned list may lack it.
            if (!texture) continue;
            texture->setName(extra.name);
            texture->setPosition(step.visibleSize.width / 2, step.visibleSize.height / 2);
            texture->setVisible(false);
            step.addChild(texture, extra.drawOrder);
            made.push_back(texture.get());
            continue;
        }
        for (int i = 1; i <= extra.count; ++i) {
            std::string file = extra.picture;
            std::string name = extra.name;
            // A count of 9 with the name "biteMasks" gives biteMasks1 to biteMasks9, each with the
            // picture of the same number. With a count of 1 both strings are used as they stand
            // and the picture is not treated as a format.
            if (extra.count > 1) {
                char numbered[64];
                // snprintf cuts a file name longer than 63 characters instead of writing past the
                // buffer.
                std::snprintf(numbered, sizeof numbered, extra.picture, i);
                file = numbered;
                name += std::to_string(i);
            }
            engine::Sprite* sprite = addPicture(step, file, name, {}, 1.0f, extra.drawOrder);
            sprite->setBlendFunc(engine::BlendFunc::erase());
            made.push_back(sprite);
        }
    }
    return made;
}

}  // namespace kitchen
