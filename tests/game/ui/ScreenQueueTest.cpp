// The popup queue, focus and the last-popup event on small probe popups that record what they are
// told, in a world of their own (no game scene: only the hub, the controller and the templates).
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "engine/ui/UIPanel.h"
#include "game/ui/MessageCenter.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"
#include "support/ScratchAssets.h"

namespace {

// Global because the probes are made from templates by the controller and have no link to the
// test. The order of entries matters: the tests compare the whole list.
std::vector<std::string> gCalls;

// A popup that writes down each call it gets, as "name:call".
class ProbeScreen : public UIBaseScreen {
    ENGINE_COMPONENT(ProbeScreen, UIBaseScreen)
public:
    // The two focus calls are recorded and nothing else, while Show and Hide run the base version
    // first so that the popup really appears and disappears.
    void GainFocus() override { Note("gain"); }
    void LooseFocus() override { Note("loose"); }
    void Show() override {
        UIBaseScreen::Show();
        Note("show");
    }
    void Hide() override {
        UIBaseScreen::Hide();
        Note("hide");
    }

private:
    // The object's name comes first, so popup A being shown is noted as A:show.
    void Note(const char* what) { gCalls.push_back(gameObject().name + ":" + what); }
};
// The templates name this type as text, so it has to be registered before a probe can be built
// from them.
ENGINE_REGISTER_COMPONENT(ProbeScreen);

class ScreenQueueTest : public ::testing::Test {
protected:
    // The templates are written first, because the controller finds screens by their path, and the
    // controller has to exist before the first screen is pushed.
    void SetUp() override {
        gCalls.clear();
        // Popups start at depth 30, pages at 10 and the background panel at 0, so the layers are
        // apart before the controller changes anything.
        for (const char* name : {"A", "B", "C", "D"}) WriteProbe("Prefabs/popups/", name, 30);
        for (const char* name : {"FrontUI", "Shop"}) WriteProbe("Prefabs/screens/", name, 10);
        WriteProbe("Prefabs/Screens/", "NotebookPanel", 0);
        world = _scratch.MakeWorld();
        world->MakeCurrent();
        engine::GameObject& hub = world->CreateObject("MessageCenter");
        hub.AddComponent<MessageCenter>();
        engine::GameObject& ui = world->CreateObject("UI", &hub.transform());
        controller = &ui.AddComponent<UIScreenController>();
        headless = std::make_unique<engine::Headless>(*world);
        headless->Step();
        controller->PushScreen("FrontUI");
        // Pushing the menu has left calls of its own; they are dropped so each test sees only what
        // it causes.
        gCalls.clear();
    }
    void TearDown() override {
        // The headless driver was built on a reference to the world, so it goes first.
        headless.reset();
        world.reset();
    }
    // Writes a screen with two nested panels, the inner one 2 higher: a depth of 30 gives panels
    // at 30 and 32. The inner one lets a test tell drawing above the root panel from drawing above
    // the whole popup.
    void WriteProbe(const std::string& folder, const std::string& name, int depth) {
        _scratch.Write(
            folder + name,
            R"({"name": ")" + name + R"(", "components": [{"type": "UIPanel", "depth": )" +
                std::to_string(depth) +
                R"(}, {"type": "ProbeScreen"}], "children": [{"name": "Inner", "components": [{"type": "UIPanel", "depth": )" +
                std::to_string(depth + 2) + "}]}]}");
    }
    // Null until the screen has been made, which the tests use to see that a waiting popup does
    // not exist yet.
    UIBaseScreen* Screen(const std::string& name) { return controller->GetScreenFromCache(name); }
    // The screen must already be made. Gives the highest depth among its panels, 32 for a popup as
    // written, or -1 if it has none.
    int TopDepth(const std::string& name) {
        int d = -1;
        for (auto* p : Screen(name)->gameObject().GetComponentsInChildren<engine::ui::UIPanel>(true))
            d = std::max(d, p->depth);
        return d;
    }

    // Declared before the world, so it is destroyed after it and the files last as long as their
    // user.
    ScratchAssets _scratch{"queue"};
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Headless> headless;
    UIScreenController* controller = nullptr;
};

using Queue = std::vector<std::string>;

TEST_F(ScreenQueueTest, QueuedPopupsShowOneAfterAnotherAndAPushedOneGoesOverTheFront) {
    int lastClosed = 0;
    controller->OnLastPopupClosed.Add([&] { ++lastClosed; });
    controller->QueuePopup("A");
    controller->QueuePopup("B");
    controller->QueuePopup("C");
    EXPECT_EQ(controller->popupQueue(), (Queue{"A", "B", "C"}));
    EXPECT_TRUE(Screen("A")->isActive());
    EXPECT_EQ(Screen("B"), nullptr) << "a popup waiting in the queue is not made yet";
    EXPECT_EQ(gCalls, (Queue{"A:show"}));

    gCalls.clear();
    // Unlike queuing, pushing puts the popup at the front and shows it at once, with the former
    // front still visible as its parent.
    controller->PushPopup("D");
    EXPECT_EQ(controller->popupQueue(), (Queue{"D", "A", "B", "C"}));
    EXPECT_TRUE(Screen("A")->isActive()) << "the older popup stays visible beneath";
    EXPECT_TRUE(Screen("D")->isActive());
    EXPECT_EQ(Screen("D")->parentScreen(), "A");
    // Both templates start at 30 and A's inner panel is at 32, so D passes only if the controller
    // raised it above 32.
    EXPECT_GT(Screen("D")->gameObject().GetComponent<engine::ui::UIPanel>()->depth, TopDepth("A"))
        << "the pushed popup draws above every panel of the one below";
    // A gives up the focus before D is shown, and closing D reverses this: D hides first, then A
    // gains.
    EXPECT_EQ(gCalls, (Queue{"A:loose", "D:show"}));

    gCalls.clear();
    controller->ClosePopup();
    EXPECT_EQ(controller->GetCurrentPopupName(), "A");
    EXPECT_EQ(Screen("D")->parentScreen(), "");
    EXPECT_EQ(gCalls, (Queue{"D:hide", "A:gain"})) << "the front popup regains focus, it is not shown again";

    // B was only a name in the queue until now; closing A makes it and shows it.
    controller->ClosePopup();
    EXPECT_EQ(controller->GetCurrentPopupName(), "B");
    EXPECT_TRUE(Screen("B")->isActive());
    controller->ClosePopup();
    EXPECT_EQ(controller->GetCurrentPopupName(), "C");
    // Three popups have closed, but C was still waiting each time, so the event is not due until
    // the queue runs empty.
    EXPECT_EQ(lastClosed, 0);
    controller->ClosePopup();
    EXPECT_TRUE(controller->IsPopupQueueEmpty());
    EXPECT_EQ(lastClosed, 1);
    controller->ClosePopup();  // nothing to close
    EXPECT_EQ(lastClosed, 1);
}

TEST_F(ScreenQueueTest, IgnoreLastPopupClosedSkipsTheEventOnceAndClearsItself) {
    int lastClosed = 0;
    controller->OnLastPopupClosed.Add([&] { ++lastClosed; });
    // Set before the close that empties the queue. That close uses the flag up, so the second
    // round, with the same popup, fires the event again.
    controller->ignoreLastPopupClosed = true;
    controller->QueuePopup("A");
    controller->ClosePopup();
    EXPECT_EQ(lastClosed, 0);
    EXPECT_FALSE(controller->ignoreLastPopupClosed);
    controller->QueuePopup("A");
    controller->ClosePopup();
    EXPECT_EQ(lastClosed, 1);
}

TEST_F(ScreenQueueTest, QueueOrderOperations) {
    struct Case {
        const char* name;
        std::function<void(UIScreenController&)> act;
        Queue queue, delayed;
    } cases[] = {
        {"right after the front",
         [](UIScreenController& c) {
             c.QueuePopup("A");
             c.QueuePopup("B");
             // The queue is A, B at this point, and C goes in at index 1, ahead of B but without
             // disturbing the popup on show.
             c.QueuePopupRightAfterCurrentActivePopup("C");
         },
         {"A", "C", "B"},
         {}},
        {"right after nothing is a plain queue",
         [](UIScreenController& c) { c.QueuePopupRightAfterCurrentActivePopup("C"); },
         {"C"},
         {}},
        {"close the shown ones up to a name",
         [](UIScreenController& c) {
             c.QueuePopup("A");
             c.QueuePopup("B");
             c.PushPopup("C");
             // The queue is C, A, B. Closing runs from the front up to and including A, so C and A
             // go and B is left.
             c.CloseActivePopups("A");
         },
         {"B"},
         {}},
        {"close up to a name not queued does nothing",
         [](UIScreenController& c) {
             c.QueuePopup("A");
             // The name has to be looked up before anything is closed; closing until it turned up
             // would empty the queue.
             c.CloseActivePopups("B");
         },
         {"A"},
         {}},
        {"save and delay",
         [](UIScreenController& c) {
             c.QueuePopup("A");
             c.QueuePopup("B");
             c.SaveAndDelayPopups();
         },
         {},
         {"A", "B"}},
        {"delayed ones come back in order",
         [](UIScreenController& c) {
             c.QueuePopup("A");
             c.QueuePopup("B");
             c.SaveAndDelayPopups();
             c.RequeueDelayedPopups();
         },
         {"A", "B"},
         {}},
        {"closing with save-and-delay set",
         [](UIScreenController& c) {
             c.QueuePopup("A");
             c.QueuePopup("B");
             c.QueuePopup("C");
             // Closing A would normally bring up B. With the flag set, the rest moves to the
             // delayed list in its order instead.
             c.doSaveAndDelayRemainingPopups = true;
             c.ClosePopup();
         },
         {},
         {"B", "C"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.act(*controller);
        EXPECT_EQ(controller->popupQueue(), k.queue);
        EXPECT_EQ(controller->delayedPopups(), k.delayed);
        while (!controller->IsPopupQueueEmpty()) controller->ClosePopup();
        // Delayed popups are brought back and closed too, since they would otherwise turn up in
        // the next case's lists.
        controller->RequeueDelayedPopups();
        while (!controller->IsPopupQueueEmpty()) controller->ClosePopup();
        controller->doSaveAndDelayRemainingPopups = false;
    }
}

TEST_F(ScreenQueueTest, AMissingTemplateLeavesStackAndQueueAsTheyWere) {
    controller->QueuePopup("A");
    // The template is checked when the name is queued, not when its turn comes; otherwise the
    // queue would read A, NoSuchPopup here.
    controller->QueuePopup("NoSuchPopup");
    controller->PushPopup("NoSuchPopup");
    controller->QueuePopup("");
    EXPECT_EQ(controller->popupQueue(), (Queue{"A"}));
    controller->PushScreen("NoSuchScreen");
    controller->PushScreen("");
    EXPECT_EQ(controller->screenStack(), (Queue{"FrontUI"}));
    EXPECT_TRUE(world->log.Contains("NoSuchPopup"));
    // The message gives the path that was tried, not just the name.
    EXPECT_TRUE(world->log.Contains("Prefabs/screens/NoSuchScreen"));
    EXPECT_TRUE(Screen("FrontUI")->isActive()) << "the screen shown stays shown";
}

TEST_F(ScreenQueueTest, TheBackgroundPanelStandsBehindPagesButNotTheMenuOrTheRun) {
    controller->PushScreen("Shop");
    ASSERT_NE(Screen("NotebookPanel"), nullptr);
    EXPECT_TRUE(Screen("NotebookPanel")->isActive());
    EXPECT_FALSE(Screen("FrontUI")->isActive());
    // The panel stays in the cache after the step back and is merely inactive, so it can still be
    // asked for its state.
    controller->BackToPrevious();
    EXPECT_FALSE(Screen("NotebookPanel")->isActive());
    EXPECT_TRUE(Screen("FrontUI")->isActive());
}

}  // namespace
