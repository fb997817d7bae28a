/*
 * Tests the scene tree's geometry, draw order and node lifetime. The geometry tests place nodes
 * with known transforms and compare boxes and converted points with values worked out by hand,
 * including scales that cannot be inverted. The draw order tests filter the running scene's order
 * down to named nodes. The lifetime tests step frames one by one while nodes remove themselves
 * from inside their own actions and schedules, then use weak pointers to check when they are
 * freed.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/event_dispatcher.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class NodeTest : public EngineFixture {};

// Compares the lower-left corner and the size, which together fix the box, and allows for rounding
// in the sines, cosines and products of the transform.
void expectRectNear(const Rect& got, const Rect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.minX(), want.minX(), tolerance);
    EXPECT_NEAR(got.minY(), want.minY(), tolerance);
    EXPECT_NEAR(got.size.width, want.size.width, tolerance);
    EXPECT_NEAR(got.size.height, want.size.height, tolerance);
}

void expectNear(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST_F(NodeTest, BoundingBoxIsTheHullOfTheTransformedContentInParentSpace) {
    struct Case {
        const char* name;
        bool layer;  // a full-screen layer; otherwise a 100x50 sprite
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    const float side45 = 150.0f * std::sqrt(0.5f);  // (100 + 50) * cos 45
    // Boxes are left, bottom, width, height. For the half-turn case, the anchor lies 20 right and
    // 12.5 up in the content, so x runs from -20 to 80; times -0.5 that is 10 to -40, and around
    // 200 it spans 160 to 210. A layer is placed by its lower-left corner but still scales about
    // its anchor: at half size its left edge is 100 + 512 * 0.5 = 356 and its bottom 50 + 384 *
    // 0.5 = 242.
    const Case cases[] = {
        {"centre anchor", false, {0.5f, 0.5f}, {200, 200}, 1, 1, 0, {150, 175, 100, 50}},
        {"rotated 90", false, {0.5f, 0.5f}, {200, 200}, 1, 1, 90, {175, 150, 50, 100}},
        {"rotated -90", false, {0.5f, 0.5f}, {200, 200}, 1, 1, -90, {175, 150, 50, 100}},
        {"rotated 45", false, {0.5f, 0.5f}, {200, 200}, 1, 1, 45, {200 - side45 / 2, 200 - side45 / 2, side45, side45}},
        // Clockwise: the content's x axis points down afterwards.
        {"rotated 90 about the lower-left", false, {0, 0}, {200, 200}, 1, 1, 90, {200, 100, 50, 100}},
        {"mirrored about the centre", false, {0.5f, 0.5f}, {200, 200}, -1, 1, 0, {150, 175, 100, 50}},
        {"mirrored about the lower-left", false, {0, 0}, {200, 200}, -1, 1, 0, {100, 200, 100, 50}},
        {"anchor (0.2, 0.25)", false, {0.2f, 0.25f}, {200, 200}, 1, 1, 0, {180, 187.5f, 100, 50}},
        {"negative uniform scale turns it by half a turn", false, {0.2f, 0.25f}, {200, 200}, -0.5f, -0.5f, 0,
         {160, 181.25f, 50, 25}},
        {"layer placed by its lower-left", true, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {100, 50, 1024, 768}},
        {"layer scaled about its centre", true, {0.5f, 0.5f}, {100, 50}, 0.5f, 0.5f, 0, {356, 242, 512, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr node;
        if (c.layer) node = Layer::create();
        else node = whiteSprite(100, 50);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectRectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTest, HitTestsCountEdgesAndTouchingBoxes) {
    auto a = addSprite(10, 10);
    auto b = addSprite(10, 10);
    auto apart = addSprite(10, 10);
    // With the anchor at the lower-left, a node's position is the corner of its box, so a covers 0
    // to 10 on both axes.
    for (const auto& s : {a, b, apart}) s->setAnchorPoint(Vec2(0, 0));
    a->setPosition(0, 0);
    b->setPosition(10, 10);  // touches a at one corner
    apart->setPosition(10.5f, 0);
    const Rect box = a->getBoundingBox();
    // Both the upper and the lower edges belong to the box; 10.01 is already outside.
    EXPECT_TRUE(box.containsPoint(Vec2(10, 10)));
    EXPECT_TRUE(box.containsPoint(Vec2(0, 5)));
    EXPECT_FALSE(box.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(box.intersectsRect(b->getBoundingBox()));
    EXPECT_TRUE(b->getBoundingBox().intersectsRect(box));
    // The gap is half a unit in x, so edges that count as touching do not stretch to near misses.
    EXPECT_FALSE(box.intersectsRect(apart->getBoundingBox()));
    a->setVisible(false);  // hidden boxes still take part in hit tests
    EXPECT_TRUE(a->getBoundingBox().containsPoint(Vec2(5, 5)));
}

TEST_F(NodeTest, ConversionsFollowTheParentChain) {
    auto outer = Node::create();  // anchor (0, 0), no content
    outer->setPosition(100, 50);
    outer->setScale(2.0f);
    auto middle = whiteSprite(40, 20);
    middle->setPosition(30, 40);
    middle->setRotation(90);
    auto inner = Node::create();
    inner->setPosition(10, 5);
    scene()->addChild(outer);
    outer->addChild(middle);
    middle->addChild(inner);

    // The inner origin is (10, 5) in middle, which is (-10, -5) from middle's centre anchor at
    // (20, 10). A quarter turn clockwise makes that (-5, 10), and middle's position brings it to
    // (25, 50). Outer doubles it and adds (100, 50), giving (150, 150).
    expectNear(inner->convertToWorldSpace(Vec2(0, 0)), Vec2(150, 150));
    expectNear(middle->convertToWorldSpace(Vec2(10, 5)), Vec2(150, 150));
    expectNear(inner->convertToNodeSpace(Vec2(150, 150)), Vec2(0, 0));
    // One world unit right is half a unit in `outer`, which `middle` (turned clockwise) sees as up.
    expectNear(inner->convertToNodeSpace(Vec2(152, 150)), Vec2(0, 1));
    for (const Vec2 p : {Vec2(0, 0), Vec2(-7, 3), Vec2(512, 384)}) {
        // Going there and back in either order must return the starting point. The tolerance is
        // wider because rounding from both directions adds up.
        expectNear(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), p, 1e-2f);
        expectNear(middle->convertToNodeSpace(middle->convertToWorldSpace(p)), p, 1e-2f);
    }
}

TEST_F(NodeTest, ASingularTransformMapsIntoNoBoxAndNeverToNaN) {
    // The oven's knob popup: a layer scaled to 0 with a child that is hit-tested on every touch.
    struct Case {
        const char* name;
        float sx, sy;
    };
    // The second case flattens one axis only, which is enough to make the transform impossible to
    // invert although y is still intact.
    for (const Case c : {Case{"scale 0", 0, 0}, Case{"scale x 0", 0, 1}}) {
        SCOPED_TRACE(c.name);
        auto popup = Layer::create();
        popup->setScale(c.sx, c.sy);
        scene()->addChild(popup);
        auto knob = whiteSprite(60, 60);
        knob->setPosition(512, 384);
        popup->addChild(knob);
        auto hint = whiteSprite(10, 10);
        knob->addChild(hint);
        // Includes points on the knob, at the screen corners and far outside, as the answer must
        // be a miss wherever the touch lands.
        for (const Vec2 world : {Vec2(512, 384), Vec2(0, 0), Vec2(1024, 768), Vec2(-1e6f, 1e6f)}) {
            // The casts give both pointers one common type, which the braced list needs to deduce
            // its element type.
            for (const Node* n : {static_cast<const Node*>(popup.get()), static_cast<const Node*>(knob.get())}) {
                // For the popup the transform itself is singular; for the knob it becomes so
                // through its parent, so the whole chain has to be handled and not just the node's
                // own scale.
                const Vec2 local = n->convertToNodeSpace(world);
                ASSERT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
                for (const auto& child : n->getChildren()) EXPECT_FALSE(child->getBoundingBox().containsPoint(local));
                const Size s = n->getContentSize();
                // The local point must miss the node's own content as well as its children, or a
                // collapsed node would swallow touches.
                EXPECT_FALSE(Rect(0, 0, s.width, s.height).containsPoint(local));
            }
        }
        // The forward direction needs no inverse, so it is only required to stay finite, even two
        // levels below the collapsed layer.
        const Vec2 w = hint->convertToWorldSpace(Vec2(3, 3));
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
        popup->removeFromParent();
    }
}

// The names of the given nodes in draw order.
std::vector<std::string> drawn(const std::vector<const Node*>& watched) {
    std::vector<std::string> names;
    // The order covers the whole running scene, so nodes outside the watched list are skipped. The
    // result follows the draw order and not the order of the list, which lets callers pass nodes
    // in any sequence.
    for (Node* n : drawOrder(director().getRunningScene()))
        if (std::find(watched.begin(), watched.end(), n) != watched.end()) names.push_back(n->getName());
    return names;
}

TEST_F(NodeTest, DrawOrderIsLocalZThenArrivalAndGlobalZLiftsANode) {
    auto parent = Node::create();
    parent->setName("parent");
    scene()->addChild(parent);
    // Children arrive in the order of the calls below, which decides between equal z values.
    auto make = [&](const char* name, int z) {
        auto n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    };
    auto a = make("a", 0);
    auto top = make("top", 2);
    auto b = make("b", 0);
    auto behind = make("behind", -1);  // drawn before the parent's own content
    auto c = make("c", 0);
    const std::vector<const Node*> watched{parent.get(), a.get(), b.get(), c.get(), top.get(), behind.get()};
    EXPECT_EQ(drawn(watched), (std::vector<std::string>{"behind", "parent", "a", "b", "c", "top"}));

    // Raised to 1, a moves behind b and c in the list but stays before top at 2.
    a->setLocalZOrder(1);
    EXPECT_EQ(drawn(watched), (std::vector<std::string>{"behind", "parent", "b", "c", "a", "top"}));
    // A lower negative z draws earlier, so top at -2 now comes before behind at -1, and both
    // before the parent.
    top->setLocalZOrder(-2);
    EXPECT_EQ(drawn(watched), (std::vector<std::string>{"top", "behind", "parent", "b", "c", "a"}));

    // A popup added last at a high z still draws below a node of global z 1 deep in the tree.
    auto popup = Node::create();
    popup->setName("popup");
    scene()->addChild(popup, 101);
    auto lifted = Node::create();
    lifted->setName("lifted");
    behind->addChild(lifted);
    // Lifted sits under a child with local z -1, yet global z is compared across the whole scene
    // before the tree order counts, so it draws after the popup at 101.
    lifted->setGlobalZOrder(1.0f);
    const std::vector<const Node*> all{parent.get(), behind.get(), popup.get(), lifted.get()};
    EXPECT_EQ(drawn(all), (std::vector<std::string>{"behind", "parent", "popup", "lifted"}));
}

TEST_F(NodeTest, RemovingWhatIsNotThereIsANoOp) {
    auto parent = addSprite();
    auto kept = whiteSprite();
    parent->addChild(kept, 0, 7);
    kept->runAction(moveBy(1.0f, Vec2(10, 0)));
    // No child has tag 555, so the child tagged 7 must keep both its place and its running action.
    parent->removeChildByTag(555);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1);

    auto loose = whiteSprite();
    int ticks = 0;
    // The callback is registered on a node that was never added to a scene, so it stays scheduled
    // but does not fire when frames pass.
    loose->schedule([&](float) { ++ticks; }, "tick");
    loose->runAction(moveBy(1.0f, Vec2(10, 0)));
    loose->removeFromParent();
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1) << "no parent: nothing is cleaned up";
    EXPECT_TRUE(loose->isScheduled("tick"));
    frames(2);
    EXPECT_EQ(ticks, 0);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Removal through the parent does clean up: the action is gone even though the test still
    // holds the node.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0);
}

// Nodes that take themselves away from inside their own call-backs. Each case leaves the node
// (or its container) owned only by the call-back that removes it; a neighbour keeps moving.
TEST_F(NodeTest, ANodeMayRemoveItselfFromItsOwnCallBack) {
    struct Case {
        const char* name;
        // Starts the removal on `node` (inside `layer`); returns nothing, keeps only weak handles.
        std::function<void(const NodePtr& node, const NodePtr& layer)> arm;
    };
    const Case cases[] = {
        {"a remove-self action in a sequence",
         [](const NodePtr& node, const NodePtr&) {
             // Removal must also end the rest of the sequence; the last step fails the test if it
             // runs.
             node->runAction(sequence(delayTime(0.1f), removeSelf(), callFunc([] { ADD_FAILURE() << "after remove"; })));
         }},
        {"removeFromParent in an action call-back that owns the node",
         [](const NodePtr& node, const NodePtr&) {
             // The callback holds a strong reference to the very node whose action holds the
             // callback. That ring is broken only if removal drops the action, otherwise the node
             // would never be freed.
             node->runAction(sequence(delayTime(0.1f), callFunc([node] { node->removeFromParent(); }),
                                      callFunc([] { ADD_FAILURE() << "after remove"; })));
         }},
        {"removeFromParent in a schedule that owns the node",
         [](const NodePtr& node, const NodePtr&) {
             // Seven frames, to land on the same frame as the 0.1 second delays: an action's first
             // step takes no time, and six more frames of 1/60 second make up the delay.
             node->schedule([node](float) { node->removeFromParent(); }, 7 * kFrame, "leave");
         }},
        {"a child's call-back removes its whole container",
         [](const NodePtr& node, const NodePtr& layer) {
             // The node is not removed directly here; its actions must be dropped and its memory
             // freed because its container leaves the scene.
             node->runAction(sequence(delayTime(0.1f), callFunc([layer] { layer->removeFromParent(); })));
         }},
        // Owned by the tree alone: the node lives until the call-back that removed it returns.
        {"an action call-back removes its node and goes on using it",
         [](const NodePtr& node, const NodePtr&) {
             // A raw pointer on purpose, as a shared one would keep the node alive and hide an
             // early release.
             Node* self = node.get();
             node->runAction(sequence(delayTime(0.1f), callFunc([self] {
                                          self->removeFromParent();
                                          self->setPosition(1, 1);
                                      })));
         }},
        {"a schedule removes its node and goes on using it",
         [](const NodePtr& node, const NodePtr&) {
             Node* self = node.get();
             node->schedule(
                 [self](float) {
                     self->removeFromParent();
                     // Cancels the schedule that is running at this moment, after removal has
                     // already cleaned it up, so both the node and the callback must outlive the
                     // call.
                     self->unschedule("leave");
                 },
                 7 * kFrame, "leave");
         }},
        {"a child's call-back removes its container and goes on using the child",
         [](const NodePtr& node, const NodePtr& layer) {
             Node* self = node.get();
             Node* container = layer.get();
             // Removing the container would free the child as well, yet the child is still touched
             // on the following line, so it too must live until its callback returns.
             node->runAction(sequence(delayTime(0.1f), callFunc([self, container] {
                                          container->removeFromParent();
                                          self->setVisible(false);
                                      })));
         }},
    };
    auto neighbour = addSprite();
    neighbour->setPosition(0, 0);
    // Shares the action manager with the nodes being removed. A removal in the middle of an update
    // must not make this action skip a step or take one twice.
    neighbour->runAction(repeatForever(moveBy(1.0f, Vec2(60, 0))));
    frames(1);  // its first step; from here on it moves one unit a frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<Node> node, layer;
        {
            auto l = Layer::create();
            auto n = whiteSprite();
            l->addChild(n);
            scene()->addChild(l);
            // A second, endless action on the same node: removal has to clear this one too, not
            // just the one that caused it.
            n->runAction(repeatForever(rotateBy(0.5f, 90)));
            c.arm(n, l);
            // Only weak handles leave this scope, so from here on the node lives by the tree and
            // by whatever the case's callback captured.
            node = n;
            layer = l;
        }
        const float before = neighbour->getPositionX();
        frames(6);
        // Still alive after six frames, so the release seen next comes from the removal on the
        // seventh frame and not from an earlier loss.
        EXPECT_FALSE(node.expired());
        frames(1);  // the removal
        EXPECT_TRUE(node.expired());
        frames(10);
        // 6 + 1 + 10 frames at one unit each make 17.
        EXPECT_NEAR(neighbour->getPositionX() - before, 17.0f, 1e-2f);
        // Where just the node was removed, the layer is still in the scene and is taken out here,
        // leaving a clean start for the next case. The locked pointer ends with this statement, so
        // it cannot hold the layer through the check below.
        if (auto l = layer.lock()) l->removeFromParent();
        EXPECT_TRUE(layer.expired());
    }
    EXPECT_EQ(director().actionManager().size(), 1u) << "only the neighbour's action is left";
    EXPECT_EQ(director().scheduler().size(), 0u);
}

}  // namespace
