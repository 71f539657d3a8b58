/*
 * Feeds touches and keys straight into the event dispatcher and compares the handler calls, in
 * order, with an expected list. A touch listener claims a touch by returning true from its began
 * handler, and the later phases of that touch go to its claimers. Fixed-priority listeners stand
 * on their own, while scene-graph listeners follow their node: its place in the tree gives their
 * turn, and they are silent while it is outside the running scene. The fixture therefore resets
 * the Director and dispatcher singletons and runs an empty scene before each test. Many tests
 * change listeners or nodes from inside a handler, where the running dispatch has to cope with the
 * change.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/testing.h"
#include "engine/event.h"
#include "engine/scene.h"

using namespace engine;

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    // Both singletons are reset here as well as in TearDown, so a test does not depend on what ran
    // earlier in the same program. The scene has to be running, or listeners bound to its nodes
    // would hear nothing.
    void SetUp() override {
        Director::instance().reset();
        dispatcher().reset();
        scene = Scene::create();
        Director::instance().runFirstScene(scene);
    }
    // The dispatcher goes first. Handlers may hold references to locals of the test body, which
    // has ended by now, so none may be called while the Director takes the scene down.
    void TearDown() override {
        dispatcher().reset();
        Director::instance().reset();
    }

    static EventDispatcher& dispatcher() { return EventDispatcher::instance(); }

    // A touch listener that writes "<name>:<phase>" for every call.
    TouchListener* recorder(const std::string& name, bool claims = true, bool swallows = false) {
        auto* l = TouchListener::create();
        l->setSwallowing(swallows);
        // The name is copied into each handler, because the parameter is a reference that may end
        // with the call to recorder, long before an event arrives.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            calls.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back(name + ":cancelled"); };
        return l;
    }

    // The pointer returned is borrowed: the parent keeps the node alive. A test that takes the
    // node out and uses it again holds it in a RefPtr.
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // Ends the touch it begins, so the same id can be used for the next tap.
    void tap(int id = 0, Vec2 at = {10, 10}) {
        dispatcher().dispatchTouchBegan(id, at);
        dispatcher().dispatchTouchEnded(id, at);
    }

    Scene* scene = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// ---------------------------------------------------------------- order

// One listener per entry: at a fixed priority, or bound to the node called
// `node` (made on first mention under `parent`, "" for the scene).
struct OrderEntry {
    std::string label;
    // Chooses which of the other fields count: fixedPriority when false; node, parent, z and
    // globalZ when true.
    bool sceneGraph;
    int fixedPriority;
    std::string node;
    // A named parent must have appeared as the node of an earlier entry, since it is looked up
    // with at(), which throws for an unknown name.
    std::string parent;
    // z and globalZ are read when the node is first mentioned. Later entries for the same node
    // only add listeners to it.
    int z;
    float globalZ;
};

using test_support::PrintTo;

struct OrderCase {
    const char* name;
    std::vector<OrderEntry> entries;
    Calls expected;
};

OrderEntry fixed(const std::string& label, int priority) { return {label, false, priority, "", "", 0, 0}; }
OrderEntry onNode(const std::string& label, const std::string& node, int z = 0, const std::string& parent = "",
                  float globalZ = 0) {
    return {label, true, 0, node, parent, z, globalZ};
}

// GoogleTest finds this by argument type and prints the case's name in its messages; without it a
// failure would show the struct as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DispatchOrder : public DispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

// Each entry gets a touch listener and a key listener registered in the same way, so a single
// expected list checks the order of both kinds of event.
TEST_P(DispatchOrder, BeganAndKeysAskListenersInPriorityOrder) {
    std::map<std::string, Node*> nodes;
    std::vector<std::string> keyCalls;
    for (const OrderEntry& e : GetParam().entries) {
        auto* touch = TouchListener::create();
        touch->onTouchBegan = [this, label = e.label](Touch*, Event*) {
            calls.push_back(label);
            // Nobody claims the touch, so no listener can hide it from those after it and the list
            // shows everyone's turn.
            return false;
        };
        auto* key = KeyListener::create();
        key->onKeyReleased = [&keyCalls, label = e.label](KeyCode, Event*) { keyCalls.push_back(label); };
        if (!e.sceneGraph) {
            dispatcher().addFixedPriorityListener(touch, e.fixedPriority);
            dispatcher().addFixedPriorityListener(key, e.fixedPriority);
            continue;
        }
        // On first mention the map makes a null pointer, and the reference lets the new node be
        // stored in place. References into a std::map stay valid, so looking up the parent
        // meanwhile does no harm.
        Node*& node = nodes[e.node];
        if (!node) {
            node = child(e.parent.empty() ? scene : nodes.at(e.parent), e.z);
            node->setGlobalZOrder(e.globalZ);
        }
        dispatcher().addSceneGraphListener(touch, node);
        dispatcher().addSceneGraphListener(key, node);
    }

    dispatcher().dispatchTouchBegan(0, {1, 1});
    dispatcher().dispatchKeyReleased(KeyCode::Back);

    EXPECT_EQ(calls, GetParam().expected);
    EXPECT_EQ(keyCalls, GetParam().expected);
}

// Ties are settled in two ways: listeners with equal fixed priority, or on one node, go by
// registration, while sibling nodes of equal z go latest first. Global z is compared before the
// tree, so a node with z 0 and global z 1 comes ahead of one with z 5 and global z 0. A child with
// z 1 is asked before its parent, a child with z -1 after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchOrder,
    ::testing::Values(
        OrderCase{"NegativeFixedThenSceneGraphThenPositive",
                  {fixed("plus1", 1), onNode("node", "a"), fixed("minus1", -1)},
                  {"minus1", "node", "plus1"}},
        OrderCase{"LowerFixedFirstTiesByRegistration",
                  {fixed("two_a", 2), fixed("one", 1), fixed("two_b", 2), fixed("minus3", -3), fixed("minus1", -1)},
                  {"minus3", "minus1", "one", "two_a", "two_b"}},
        OrderCase{"HigherZFirst", {onNode("z0", "a", 0), onNode("z2", "b", 2), onNode("z1", "c", 1)},
                  {"z2", "z1", "z0"}},
        OrderCase{"SameZLaterArrivalFirst", {onNode("first", "a"), onNode("second", "b")}, {"second", "first"}},
        OrderCase{"ChildAboveParentNegativeChildBelow",
                  {onNode("parent", "p"), onNode("above", "c1", 1, "p"), onNode("below", "c2", -1, "p")},
                  {"above", "parent", "below"}},
        OrderCase{"GlobalZBeatsTreeOrder", {onNode("high_z", "a", 5), onNode("global", "b", 0, "", 1)},
                  {"global", "high_z"}},
        OrderCase{"OneNodeTwoListenersByRegistration", {onNode("first", "a"), onNode("second", "a")},
                  {"first", "second"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- claiming

TEST_F(DispatcherTest, OnlyClaimingListenersSeeMovesAndTheEnd) {
    Touch seen;
    auto* claimer = recorder("a");
    claimer->onTouchMoved = [&](Touch* t, Event*) {
        calls.push_back("a:moved");
        // The touch is copied out, so that the state of the last move can be checked after the
        // dispatch is over.
        seen = *t;
    };
    dispatcher().addFixedPriorityListener(claimer, 1);
    dispatcher().addFixedPriorityListener(recorder("b", false), 2);
    dispatcher().addFixedPriorityListener(recorder("c"), 3);

    dispatcher().dispatchTouchBegan(7, {10, 20});
    dispatcher().dispatchTouchMoved(7, {15, 25});
    dispatcher().dispatchTouchMoved(7, {30, 40});
    dispatcher().dispatchTouchEnded(7, {30, 40});

    EXPECT_EQ(calls, (Calls{"a:began", "b:began", "c:began", "a:moved", "c:moved", "a:moved", "c:moved", "a:ended",
                            "c:ended"}));
    EXPECT_EQ(seen.id, 7);
    // After began at (10, 20) and moves to (15, 25) and (30, 40), the start stays at the first
    // point, the previous location is that of the first move, and the location is that of the
    // second.
    EXPECT_EQ(seen.startLocation, Vec2(10, 20));
    EXPECT_EQ(seen.previousLocation, Vec2(15, 25));
    EXPECT_EQ(seen.location, Vec2(30, 40));
}

TEST_F(DispatcherTest, CancelReachesClaimersAndPhasesOfUnknownTouchesAreIgnored) {
    dispatcher().addFixedPriorityListener(recorder("a"), 1);
    // Touch 3 has not begun yet, so these two phases have no claimer. The end sent after the
    // cancel is dropped for the same reason: the cancel has already finished the touch.
    dispatcher().dispatchTouchMoved(3, {1, 1});
    dispatcher().dispatchTouchEnded(3, {1, 1});
    dispatcher().dispatchTouchBegan(3, {1, 1});
    dispatcher().dispatchTouchCancelled(3, {1, 1});
    dispatcher().dispatchTouchEnded(3, {1, 1});
    EXPECT_EQ(calls, (Calls{"a:began", "a:cancelled"}));
}

TEST_F(DispatcherTest, CancellingAllTouchesEndsEveryTouchInProgressForGood) {
    dispatcher().addFixedPriorityListener(recorder("a"), 1);
    dispatcher().addFixedPriorityListener(recorder("b"), 2);
    dispatcher().addFixedPriorityListener(recorder("c"), 3);
    dispatcher().dispatchTouchBegan(1, {1, 1});
    dispatcher().dispatchTouchBegan(2, {5, 5});
    calls.clear();
    dispatcher().cancelAllTouches();
    // Three cancels and not six: all three listeners already held touch 1 when touch 2 began, so
    // nobody claimed the second.
    EXPECT_EQ(calls, (Calls{"a:cancelled", "b:cancelled", "c:cancelled"}));
    calls.clear();
    for (int id : {1, 2}) {
        dispatcher().dispatchTouchMoved(id, {3, 3});
        dispatcher().dispatchTouchEnded(id, {3, 3});
    }
    EXPECT_TRUE(calls.empty());
    // Beginning afresh with an old id shows that the cancel freed both the id and the listeners.
    tap(1);
    EXPECT_EQ(calls, (Calls{"a:began", "b:began", "c:began", "a:ended", "b:ended", "c:ended"}));
}

TEST_F(DispatcherTest, BeganForATouchStillDownCancelsTheOldOne) {
    dispatcher().addFixedPriorityListener(recorder("a"), 1);
    dispatcher().dispatchTouchBegan(0, {1, 1});
    // The old touch is cancelled before the new one is offered. In the other order the listener
    // would still be holding a touch and could not claim this one.
    dispatcher().dispatchTouchBegan(0, {2, 2});
    dispatcher().dispatchTouchEnded(0, {2, 2});
    EXPECT_EQ(calls, (Calls{"a:began", "a:cancelled", "a:began", "a:ended"}));
}

struct SwallowCase {
    const char* name;
    bool firstClaims;
    bool firstSwallows;
    Calls expected;
};

void PrintTo(const SwallowCase& c, std::ostream* os) { *os << c.name; }

class Swallowing : public DispatcherTest, public ::testing::WithParamInterface<SwallowCase> {};

// The first listener has fixed priority -1, which puts it ahead of the scene-graph one. If it
// swallows but returns false, the flag has no effect: the second claims the touch and alone hears
// its end.
TEST_P(Swallowing, OnlyAClaimingSwallowerHidesTheTouch) {
    dispatcher().addFixedPriorityListener(recorder("first", GetParam().firstClaims, GetParam().firstSwallows),
                                                   -1);
    dispatcher().addSceneGraphListener(recorder("second"), child(scene));
    tap();
    EXPECT_EQ(calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Swallowing,
    ::testing::Values(SwallowCase{"ClaimsAndSwallows", true, true, {"first:began", "first:ended"}},
                      SwallowCase{"SwallowsWithoutClaiming", false, true,
                                  {"first:began", "second:began", "second:ended"}},
                      SwallowCase{"ClaimsWithoutSwallowing", true, false,
                                  {"first:began", "second:began", "first:ended", "second:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, StopPropagationEndsTheBegan) {
    auto* stopper = TouchListener::create();
    stopper->onTouchBegan = [this](Touch*, Event* e) {
        calls.push_back("stopper:began");
        // Stopping also keeps later listeners from claiming. Since the stopper itself returns
        // false, the touch has no claimer and its end reaches nobody.
        e->stopPropagation();
        return false;
    };
    dispatcher().addFixedPriorityListener(stopper, 1);
    dispatcher().addFixedPriorityListener(recorder("later"), 2);
    tap();
    EXPECT_EQ(calls, (Calls{"stopper:began"}));
}

TEST_F(DispatcherTest, DisabledListenersAndListenersWithoutBeganAreSkipped) {
    auto* disabled = recorder("disabled");
    disabled->setEnabled(false);
    auto* noBegan = recorder("nobegan");
    // The ended handler is still set, but without a began handler the listener cannot claim a
    // touch, so it hears no end either.
    noBegan->onTouchBegan = nullptr;
    dispatcher().addFixedPriorityListener(disabled, 1);
    dispatcher().addFixedPriorityListener(noBegan, 2);
    dispatcher().addFixedPriorityListener(recorder("plain"), 3);
    tap();
    EXPECT_EQ(calls, (Calls{"plain:began", "plain:ended"}));
}

TEST_F(DispatcherTest, AListenerHoldsOneTouchAtATime) {
    dispatcher().addFixedPriorityListener(recorder("a"), 1);
    dispatcher().addFixedPriorityListener(recorder("b", true), 2);

    dispatcher().dispatchTouchBegan(1, {1, 1});  // a and b claim it
    calls.clear();
    // Registered while touch 1 is already down, c has no part in that touch and is free to claim
    // the second.
    dispatcher().addFixedPriorityListener(recorder("c"), 3);
    dispatcher().dispatchTouchBegan(2, {5, 5});  // only c is free
    dispatcher().dispatchTouchMoved(2, {6, 6});
    dispatcher().dispatchTouchEnded(1, {1, 1});
    dispatcher().dispatchTouchEnded(2, {6, 6});
    // Both earlier touches have ended by now, so all three listeners are free and each is asked
    // again.
    dispatcher().dispatchTouchBegan(3, {1, 1});

    EXPECT_EQ(calls, (Calls{"c:began", "c:moved", "a:ended", "b:ended", "c:ended", "a:began", "b:began", "c:began"}));
}

// ---------------------------------------------------------------- changes during a dispatch

TEST_F(DispatcherTest, ListenerRemovingItselfInBeganGetsNoMoreAndOthersGoOn) {
    auto* self = recorder("self");
    self->onTouchBegan = [this, self](Touch*, Event*) {
        calls.push_back("self:began");
        dispatcher().removeListener(self);
        // The claim is returned after the removal and must not count: no move or end may follow
        // for this listener.
        return true;
    };
    dispatcher().addFixedPriorityListener(self, 1);
    dispatcher().addFixedPriorityListener(recorder("later"), 2);
    dispatcher().dispatchTouchBegan(0, {1, 1});
    dispatcher().dispatchTouchMoved(0, {2, 2});
    dispatcher().dispatchTouchEnded(0, {2, 2});
    EXPECT_EQ(calls, (Calls{"self:began", "later:began", "later:moved", "later:ended"}));
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
}

TEST_F(DispatcherTest, ListenerRemovedByAnEarlierOneIsNotAsked) {
    auto* victim = recorder("victim");
    auto* remover = recorder("remover");
    remover->onTouchEnded = [this, victim](Touch*, Event*) {
        calls.push_back("remover:ended");
        // Both listeners claimed the touch, but the remover hears the end first, so the victim is
        // gone before its own turn and misses the end of a touch it had claimed.
        dispatcher().removeListener(victim);
    };
    dispatcher().addFixedPriorityListener(remover, 1);
    dispatcher().addFixedPriorityListener(victim, 2);
    tap();
    tap();
    EXPECT_EQ(calls, (Calls{"remover:began", "victim:began", "remover:ended", "remover:began", "remover:ended"}));
}

TEST_F(DispatcherTest, RemovingAllInsideAHandlerSilencesTheRestOfTheDispatch) {
    auto* clearer = recorder("clearer");
    clearer->onTouchBegan = [this](Touch*, Event*) {
        calls.push_back("clearer:began");
        // By this time the claimer at -2 has already claimed the touch, while the node's listener
        // has not been asked. The first must lose its claim and the second its turn, and the key
        // listener goes as well.
        dispatcher().removeAllListeners();
        return false;
    };
    auto* keys = KeyListener::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { calls.push_back("key"); };
    dispatcher().addFixedPriorityListener(recorder("claimer"), -2);
    dispatcher().addFixedPriorityListener(clearer, -1);
    dispatcher().addSceneGraphListener(recorder("node"), child(scene));
    dispatcher().addSceneGraphListener(keys, child(scene));

    dispatcher().dispatchTouchBegan(0, {1, 1});
    dispatcher().dispatchTouchEnded(0, {1, 1});
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    tap();

    EXPECT_EQ(calls, (Calls{"claimer:began", "clearer:began"}));
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(DispatcherTest, RemovingAllInAnEndedHandlerSkipsTheOtherClaimers) {
    auto* first = recorder("first");
    first->onTouchEnded = [this](Touch*, Event*) {
        calls.push_back("first:ended");
        // The same removal as in the test above, but in the end phase: second is a claimer still
        // waiting for its end and must not get it.
        dispatcher().removeAllListeners();
    };
    dispatcher().addFixedPriorityListener(first, 1);
    dispatcher().addFixedPriorityListener(recorder("second"), 2);
    tap();
    EXPECT_EQ(calls, (Calls{"first:began", "second:began", "first:ended"}));
}

TEST_F(DispatcherTest, ListenerAddedDuringADispatchWaitsForTheNextEvent) {
    auto* adder = recorder("adder", false);
    adder->onTouchBegan = [this](Touch*, Event*) {
        calls.push_back("adder:began");
        // The count is 1 only during the first tap, so the listener is added once. It would come
        // after the adder in that same dispatch, yet it must not be asked until the second tap.
        if (dispatcher().listenerCount() == 1) dispatcher().addFixedPriorityListener(recorder("added"), 2);
        return false;
    };
    dispatcher().addFixedPriorityListener(adder, 1);
    tap(0);
    tap(1);
    EXPECT_EQ(calls, (Calls{"adder:began", "adder:began", "added:began", "added:ended"}));
}

TEST_F(DispatcherTest, ListenerRemovedAndAddedAgainDuringADispatchWaitsForTheNextEvent) {
    auto* moved = recorder("moved");
    auto* mover = recorder("mover", false);
    mover->onTouchBegan = [this, moved](Touch*, Event*) {
        calls.push_back("mover:began");
        // The priority doubles as a marker that the move is still to be done: it is 2 in the first
        // tap and 3 afterwards.
        if (moved->fixedPriority() == 2) {
            dispatcher().removeListener(moved);
            // The listener is registered when the first began starts and again when it finishes,
            // and its turn is still to come, yet it must be skipped: adding it again makes it a
            // newcomer, which waits for the next event.
            dispatcher().addFixedPriorityListener(moved, 3);
        }
        return false;
    };
    dispatcher().addFixedPriorityListener(mover, 1);
    dispatcher().addFixedPriorityListener(moved, 2);
    tap(0);
    tap(1);
    EXPECT_EQ(calls, (Calls{"mover:began", "mover:began", "moved:began", "moved:ended"}));
}

TEST_F(DispatcherTest, ListenerMayDestroyItsOwnNodeInsideItsHandler) {
    Node* node = child(scene);
    auto* l = recorder("node");
    l->onTouchBegan = [this, node](Touch*, Event*) {
        calls.push_back("node:began");
        node->removeFromParent();
        // Draining the pool at once releases what was only waiting to be freed, so the node can go
        // while its listener's handler is still running. The dispatcher must keep the handler
        // usable until it returns, and then ignore its claim.
        AutoreleasePool::instance().drain();
        return true;
    };
    dispatcher().addSceneGraphListener(l, node);
    dispatcher().addSceneGraphListener(recorder("below"), child(scene, -1));
    tap();
    tap();
    EXPECT_EQ(calls, (Calls{"node:began", "below:began", "below:ended", "below:began", "below:ended"}));
}

// ---------------------------------------------------------------- life of scene-graph listeners

TEST_F(DispatcherTest, ListenerOfARemovedNodeNoLongerFires) {
    Node* node = child(scene);
    dispatcher().addSceneGraphListener(recorder("node"), node);
    // By default removal also cleans the node up, which takes its listener out of the dispatcher,
    // hence the count of 0. Passing false, as the next test does, keeps the listener registered.
    node->removeFromParent();
    tap();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(DispatcherTest, ListenerWaitsWhileItsNodeIsOutOfTheRunningScene) {
    // The RefPtr keeps the node alive in the stretches when it has no parent.
    RefPtr<Node> node = Node::create();
    dispatcher().addSceneGraphListener(recorder("node"), node.get());
    tap();  // not yet in the scene
    scene->addChild(node.get());
    tap();
    node->removeFromParent(false);
    tap();  // detached but not cleaned up: kept, silent
    scene->addChild(node.get());
    tap();
    // Of the four taps, only the second and the fourth find the node in the scene.
    EXPECT_EQ(calls, (Calls{"node:began", "node:ended", "node:began", "node:ended"}));
}

TEST_F(DispatcherTest, NodeRemovedDuringATouchEndsItsListenersPart) {
    Node* node = child(scene);
    dispatcher().addSceneGraphListener(recorder("node"), node);
    dispatcher().dispatchTouchBegan(0, {1, 1});
    node->removeFromParent();
    // Releases the removed node before the touch goes on, so the move and the end are dispatched
    // with a claimer whose node is gone.
    AutoreleasePool::instance().drain();
    dispatcher().dispatchTouchMoved(0, {2, 2});
    dispatcher().dispatchTouchEnded(0, {2, 2});
    EXPECT_EQ(calls, (Calls{"node:began"}));
}

TEST_F(DispatcherTest, NodeDetachedDuringATouchHearsNoMoreOfIt) {
    RefPtr<Node> node = child(scene);
    dispatcher().addSceneGraphListener(recorder("node"), node.get());
    dispatcher().dispatchTouchBegan(0, {1, 1});
    node->removeFromParent(false);
    dispatcher().dispatchTouchMoved(0, {2, 2});
    dispatcher().dispatchTouchEnded(0, {2, 2});
    scene->addChild(node.get());
    // A listener holds one touch at a time, so this tap would go unheard if detaching the node had
    // left touch 0 in its hands. The first began is from touch 0, the last two calls are from this
    // tap.
    tap(1);
    EXPECT_EQ(calls, (Calls{"node:began", "node:began", "node:ended"}));
}

TEST_F(DispatcherTest, ReplacingTheSceneDropsItsListeners) {
    dispatcher().addSceneGraphListener(recorder("old"), child(scene));
    Scene* next = Scene::create();
    // Registered while its scene is not yet running; it must survive the change of scene that
    // drops the old one.
    dispatcher().addSceneGraphListener(recorder("new"), child(next));
    Director::instance().replaceRunningScene(next);
    // A frame is run before the tap, so the test holds whether the scene changes at once or with
    // the next frame.
    Director::instance().runFrame(1.0f / 60);
    tap();
    EXPECT_EQ(calls, (Calls{"new:began", "new:ended"}));
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
}

TEST_F(DispatcherTest, RemoveAllKeepsInternalListenersAndFixedOnesNeedIt) {
    auto* internal = recorder("internal");
    internal->setInternal(true);
    dispatcher().addFixedPriorityListener(internal, -5);
    dispatcher().addFixedPriorityListener(recorder("fixed"), -1);
    Node* node = child(scene);
    dispatcher().addSceneGraphListener(recorder("node"), node);
    node->removeFromParent();  // takes only its own listener
    // The internal and the fixed listener are left. Neither is bound to a node, so the removal of
    // one cannot take them along.
    EXPECT_EQ(dispatcher().listenerCount(), 2u);

    // This takes the fixed listener too and leaves only the internal one, which still has to
    // answer the tap.
    dispatcher().removeAllListeners();
    tap();
    EXPECT_EQ(calls, (Calls{"internal:began", "internal:ended"}));
    EXPECT_TRUE(internal->isRegistered());
}

TEST_F(DispatcherTest, RemoveEventListenersForNodeTakesOnlyThatNodes) {
    Node* a = child(scene);
    Node* b = child(scene);
    dispatcher().addSceneGraphListener(recorder("a1"), a);
    dispatcher().addSceneGraphListener(recorder("a2"), a);
    dispatcher().addSceneGraphListener(recorder("b", false), b);
    // Both of the node's listeners go in one call. The other node's listener returns false from
    // began, so its single call is all that the tap leaves in the list.
    dispatcher().removeListenersForNode(a);
    tap();
    EXPECT_EQ(calls, (Calls{"b:began"}));
}

TEST_F(DispatcherTest, BadRegistrationsAreRefusedWithoutHarm) {
    std::vector<std::string> errors;
    auto* l = recorder("once");
    {
        // The log is captured only in this block, and the errors are copied out before the capture
        // ends.
        engine::testing::LogCapture log;
        dispatcher().addFixedPriorityListener(l, 1);
        dispatcher().addFixedPriorityListener(l, 2);
        dispatcher().addSceneGraphListener(l, child(scene));
        dispatcher().addSceneGraphListener(recorder("no_node"), nullptr);
        dispatcher().addFixedPriorityListener(nullptr, 1);
        dispatcher().removeListener(nullptr);
        errors = log.errors();
    }

    tap();
    EXPECT_EQ(calls, (Calls{"once:began", "once:ended"}));
    // One error for each refused registration: twice for a listener already registered, once for a
    // missing node and once for a missing listener. Removing a null listener is accepted in
    // silence.
    EXPECT_EQ(errors.size(), 4u);
    // A refused second registration must not change the priority of the first.
    EXPECT_EQ(l->fixedPriority(), 1);
}

// ---------------------------------------------------------------- keys

TEST_F(DispatcherTest, BackKeyReachesTheKeyListenerOfANodeInTheScene) {
    // Pins the number behind the name, so that renumbering the enum shows up here.
    EXPECT_EQ(KeyCode::Back, static_cast<KeyCode>(6));
    std::vector<std::pair<std::string, KeyCode>> keys;
    auto keyRecorder = [&](const std::string& name) {
        auto* l = KeyListener::create();
        l->onKeyPressed = [&keys, name](KeyCode k, Event*) { keys.emplace_back(name + ":pressed", k); };
        l->onKeyReleased = [&keys, name](KeyCode k, Event*) { keys.emplace_back(name + ":released", k); };
        return l;
    };
    Node* screen = child(scene);
    dispatcher().addSceneGraphListener(keyRecorder("screen"), screen);
    // This node never enters the scene, so neither of its handlers may be called.
    dispatcher().addSceneGraphListener(keyRecorder("detached"), Node::create());

    dispatcher().dispatchKeyPressed(KeyCode::Back);
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    screen->removeFromParent();
    // With its node gone from the scene, the listener must not hear this second release.
    dispatcher().dispatchKeyReleased(KeyCode::Back);

    using Keys = std::vector<std::pair<std::string, KeyCode>>;
    EXPECT_EQ(keys, (Keys{{"screen:pressed", KeyCode::Back}, {"screen:released", KeyCode::Back}}));
}

TEST_F(DispatcherTest, KeyHandlerMayRemoveItsNodeAndStopThePropagation) {
    std::vector<std::string> keys;
    // With z 1 the prompt lies above its sibling at z 0, so its listener is asked first.
    Node* prompt = child(scene, 1);
    auto* top = KeyListener::create();
    top->onKeyReleased = [&keys, prompt](KeyCode, Event* e) {
        keys.push_back("top");
        prompt->removeFromParent();
        // The event is used after the handler's own node has been removed, so it has to stay valid
        // until the handler returns, and the stop must still take effect.
        e->stopPropagation();
    };
    auto* below = KeyListener::create();
    below->onKeyReleased = [&keys](KeyCode, Event*) { keys.push_back("below"); };
    dispatcher().addSceneGraphListener(top, prompt);
    dispatcher().addSceneGraphListener(below, child(scene));

    dispatcher().dispatchKeyReleased(KeyCode::Back);
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    // The first release ends at the prompt, which removes itself and stops the event. The second
    // finds only the listener below.
    EXPECT_EQ(keys, (std::vector<std::string>{"top", "below"}));
}

}  // namespace
