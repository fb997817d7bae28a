#pragma once
#include <memory>

#include "screens/certificate.h"

// The photo screen of the juice dish. Unlike Certificate: it counts as a screen other than
// the title (indexScene 1), shows no title, acts on a press at once while the button pulses,
// its save button only plays a sound, and without a cached poster it asks the host for an
// interstitial.
class LastScreen : public PhotoScreen {
public:
    // A new scene (named "LastScreen") holding a new juice photo screen.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<LastScreen> create();
    ~LastScreen() override;
    bool init() override;

    void onHome(engine::Node* sender) override;
    void onMoreGame(engine::Node* sender) override;
    void onShare(engine::Node* sender) override;
    void onSavePhoto(engine::Node* sender) override;

    void checkSchedule() override;
    void CallIntertial();
};
