#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/event_dispatcher.h"
#include "engine/ui/button.h"

// Drives touches through the real dispatcher, in world coordinates (origin bottom left, the
// fixture's 1024 x 768 view), and records what listeners and buttons heard.
class TouchFixture : public EngineFixture {
protected:
    static engine::Vec2 toView(engine::Vec2 world) { return {world.x, 768.0f - world.y}; }
    static engine::EventDispatcher& input() { return engine::director().eventDispatcher(); }

    static void press(engine::Vec2 p, int id = 1) { input().queueTouchBegan(id, toView(p)); }
    static void moveTo(engine::Vec2 p, int id = 1) { input().queueTouchMoved(id, toView(p)); }
    static void release(engine::Vec2 p, int id = 1) { input().queueTouchEnded(id, toView(p)); }
    static void cancel(engine::Vec2 p, int id = 1) { input().queueTouchCancelled(id, toView(p)); }
    // Began and ended at one point, dispatched in one frame.
    static void tap(engine::Vec2 p, int id = 1) {
        press(p, id);
        release(p, id);
        frames(1);
    }

    // An all-at-once listener on `owner` that writes "b", "m" and "e" for what it hears.
    static std::shared_ptr<engine::TouchAllAtOnceListener> listenOn(engine::Node* owner,
                                                                   std::vector<std::string>& heard) {
        auto listener = engine::TouchAllAtOnceListener::create();
        listener->onTouchesBegan = [&heard](const engine::Touches&) { heard.push_back("b"); };
        listener->onTouchesMoved = [&heard](const engine::Touches&) { heard.push_back("m"); };
        listener->onTouchesEnded = [&heard](const engine::Touches&) { heard.push_back("e"); };
        engine::director().eventDispatcher().addListener(listener, owner);
        return listener;
    }

    // A w x h button at `position` in `parent`, with `tag`; its clicks append the sender's tag.
    // (A template, so that a ScrollView parent puts it into its inner container.)
    template <class Parent>
    static engine::ButtonPtr addButton(Parent* parent, engine::Vec2 position, int w, int h, int tag,
                                       std::vector<int>& clicks) {
        engine::ButtonPtr button = engine::Button::createWithTexture(whiteTexture(w, h));
        button->setTag(tag);
        button->setPosition(position);
        button->setClickCallback([&clicks](engine::Node* sender) { clicks.push_back(sender->getTag()); });
        parent->addChild(button);
        return button;
    }
};
