/*
 * Checks when and in which order the engine calls component hooks, through frames, activation,
 * destruction, scene loads, templates and failing hooks. Test components append lines to the
 * shared list g_calls, a test moves time on with Step, and Take hands over the lines and empties
 * the list, so a comparison covers only what happened since the last Take. Waking and enabling are
 * recorded at once unless a WakeBatch is open, while Start waits for the next Step. Destruction
 * and asynchronous scene loads take effect at the end of a Step, so their results can be checked
 * only after one.
 */
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all tests in this file and outlives each fixture, so SetUp has to clear it.
std::vector<std::string> g_calls;

// Records every hook with its object's name, in call order.
class Probe : public Component {
public:
    void Awake() override { g_calls.push_back(name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(name() + ".Start"); }
    void Update() override { g_calls.push_back(name() + ".Update"); }
    void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name() + ".OnDestroy"); }
    // The flag becomes part of the line, so a pause and a resume can be told apart in a
    // comparison.
    void OnApplicationPause(bool p) override { g_calls.push_back(name() + (p ? ".Pause(true)" : ".Pause(false)")); }
    void OnApplicationQuit() override { g_calls.push_back(name() + ".Quit"); }
};

// Looks up its peer at Awake, as game components do with their registries.
class SeesPeerAtStart : public Component {
public:
    // Both the object and its Probe must be there. The null check comes first because GetComponent
    // is called through the pointer that Find returns.
    void Start() override { sawPeer = GameObject::Find("peer") != nullptr && GameObject::Find("peer")->GetComponent<Probe>(); }
    bool sawPeer = false;
};

// Counts before it throws, so the counter shows how often Update was entered although no call ever
// completes.
class Thrower : public Component {
public:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
    int updates = 0;
};

// Every test gets a fixture object of its own and with it a new Engine, so objects, scenes in play
// and pending work do not carry over through the member.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
    // Returns the lines recorded so far and leaves the list empty. Tests also call it just to
    // discard lines they do not want in the next comparison.
    std::vector<std::string> Take() {
        auto out = g_calls;
        g_calls.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderOfHooksOverTwoFrames) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    // No batch is open, so AddComponent itself wakes and enables the component before it returns.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    engine.Step(1.0 / 60);
    // Start comes in the first frame, ahead of that frame's Update, and is absent from the second
    // frame.
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, WakeBatchWakesInCreationOrderBeforeAnyStart) {
    {
        // The inner scope matters: the batch wakes its components when it is destroyed at the
        // closing brace.
        WakeBatch batch;
        GameObject::Create("first")->AddComponent<Probe>();
        GameObject::Create("second")->AddComponent<Probe>();
        EXPECT_TRUE(g_calls.empty()) << "nothing wakes while the batch is open";
    }
    EXPECT_EQ(Take(), (Calls{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    engine.Step(1.0 / 60);
    // Each phase runs over all objects before the next one begins, so no object is updated until
    // the others have started.
    EXPECT_EQ(Take(), (Calls{"first.Start", "second.Start", "first.Update", "second.Update", "first.LateUpdate",
                             "second.LateUpdate"}));
}

TEST_F(LifecycleTest, StartSeesObjectsCreatedLaterInTheSameScene) {
    Engine::RegisterScene("Scenes/Test", [](Scene&) {
        // The looker is created before its peer, so a lookup made while the scene is still being
        // built could not succeed.
        auto& looker = GameObject::Create("looker")->AddComponent<SeesPeerAtStart>();
        (void)looker;
        GameObject::Create("peer")->AddComponent<Probe>();
    });
    engine.LoadSceneNow("Scenes/Test");
    // Start runs only here, when the scene function has returned and both objects exist.
    engine.Step(1.0 / 60);
    auto* looker = GameObject::Find("looker")->GetComponent<SeesPeerAtStart>();
    EXPECT_TRUE(looker->sawPeer);
}

TEST_F(LifecycleTest, DeactivationPropagatesToChildrenAndInactiveObjectsWakeOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // The parent goes inactive before the child gets its Probe, so the component is added under an
    // inactive hierarchy although the child's own flag is still on.
    parent->SetActive(false);
    child->AddComponent<Probe>();
    EXPECT_TRUE(Take().empty()) << "a component of an inactive object does not wake";
    EXPECT_FALSE(child->activeInHierarchy());
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // The wake held back at AddComponent happens inside SetActive, and Start again follows in the
    // next frame.
    EXPECT_EQ(Take(), (Calls{"child.Awake", "child.OnEnable"}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(Take(), (Calls{"child.Start", "child.Update", "child.LateUpdate"}));

    parent->SetActive(false);
    // OnDisable is called from within SetActive, without waiting for a frame.
    EXPECT_EQ(Take(), (Calls{"child.OnDisable"}));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Take().empty()) << "inactive objects are not updated";

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"child.OnEnable"})) << "Awake runs only once";
}

// Only updates: the frame loops keep their own record of which listed objects are active, and
// it must follow every way an object turns on or off, and survive the lists being compacted.
class Ticker : public Component {
public:
    void Update() override { g_calls.push_back(name()); }
    void LateUpdate() override { g_calls.push_back(name() + "+"); }
};

// Switches its object off again whenever it is switched on.
class StaysOff : public Component {
public:
    // Calls SetActive(false) while the SetActive(true) that triggered this hook is still running,
    // so activation is changed from inside itself.
    void OnEnable() override { gameObject().SetActive(false); }
};

// Applies one change at a time, runs a frame, and compares the recorded updates with what
// activeInHierarchy says for each live object. The steps build on each other, so their order
// matters.
TEST_F(LifecycleTest, UpdatesFollowActivationThroughEveryPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c", &a->transform());
    // The tree is root, then a, then c, with b standing alone, so switching root reaches two
    // levels down.
    for (GameObject* go : {root, a, b, c}) go->AddComponent<Ticker>();
    // One frame with everything active lets all tickers start, and its lines are thrown away.
    engine.Step(1.0 / 60);
    Take();
    const std::vector<GameObject*> all = {root, a, b, c};
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // Declared before the steps because the last one fills it in through its reference capture,
    // and the loop below then reads it.
    GameObject* late = nullptr;
    const Step steps[] = {
        {"parent off", [&] { root->SetActive(false); }},
        {"parent on", [&] { root->SetActive(true); }},
        {"moved under an inactive parent", [&] { b->SetActive(false); c->transform().SetParent(&b->transform()); }},
        {"that parent on", [&] { b->SetActive(true); }},
        {"a sibling destroyed while others are off", [&] {
             // By now c hangs under b, so destroying root takes a along but leaves c alive.
             a->SetActive(false);
             GameObject::Destroy(root);
         }},
        {"an object that switches itself off again", [&] {
             late = GameObject::Create("late");
             late->AddComponent<Ticker>();
             late->SetActive(false);
             // Added while the object is off, so its OnEnable first runs in the SetActive(true) on
             // the next line and turns the object off again.
             late->AddComponent<StaysOff>();
             late->SetActive(true);
         }},
    };
    std::vector<GameObject*> live = all;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The new object joins the list once, right after the step that made it, and is then
        // judged by its activity like the others.
        if (late && std::find(live.begin(), live.end(), late) == live.end()) live.push_back(late);
        engine.Step(1.0 / 60);
        // The names are matched by prefix. The list is replaced before the loop below reads it,
        // because the frame just run has destroyed root and a and their pointers must not be
        // followed.
        if (std::string(step.what).rfind("a sibling destroyed", 0) == 0) live = {b, c};  // root and a went with it
        Calls expected, lateExpected;
        for (GameObject* go : live)
            if (go->activeInHierarchy()) {
                expected.push_back(go->name());
                lateExpected.push_back(go->name() + "+");
            }
        // An active object must give exactly two lines, its name and its name with a plus. With b
        // off and c below it, only root and a count, so four lines are due.
        Calls calls = Take();
        // Both sides are sorted because this test is about who is updated, not in which order.
        std::sort(calls.begin(), calls.end());
        Calls want = expected;
        want.insert(want.end(), lateExpected.begin(), lateExpected.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(calls, want);
    }
}

TEST_F(LifecycleTest, ChildInactiveSelfStaysInactiveWhenParentActivates) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    // The child's own flag was switched off separately, so turning the parent back on does not
    // override it; both flags must be on.
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
    GameObject* a = GameObject::Create("a");
    {
        // The open batch delays waking until SetEnabled(false) has been applied. Without it
        // AddComponent would enable the component at once and record OnEnable.
        WakeBatch batch;
        a->AddComponent<Probe>().SetEnabled(false);
    }
    // Being disabled holds back OnEnable and everything after it, but not Awake.
    EXPECT_EQ(Take(), (Calls{"a.Awake"}));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    a->GetComponent<Probe>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", &a->transform());
    a->AddComponent<Probe>();
    child->AddComponent<Probe>();
    engine.Step(1.0 / 60);
    Take();
    Ref<GameObject> ref(a);
    // Only the parent is named, yet the child's hooks appear below as well: the whole subtree
    // goes.
    GameObject::Destroy(a);
    EXPECT_TRUE(ref.Get()) << "still there until the frame ends";
    EXPECT_FALSE(ref) << "but already reads as gone";
    EXPECT_TRUE(Take().empty());
    engine.Step(1.0 / 60);
    EXPECT_EQ(ref.Get(), nullptr);
    // The hooks run in two passes over the tree, so the child is disabled before the parent gets
    // OnDestroy.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}))
        << "a destroy requested outside the frame takes effect at the end of the next one, without updates";
}

TEST_F(LifecycleTest, DestroyDuringUpdateStillFinishesTheFrame) {
    class SelfDestroy : public Component {
    public:
        void Update() override { GameObject::Destroy(&gameObject()); }
    };
    GameObject* a = GameObject::Create("a");
    a->AddComponent<SelfDestroy>();
    // Added after SelfDestroy, so its own Update would come second in the frame; by then the
    // object is marked and the call is skipped.
    a->AddComponent<Probe>();
    Take();
    engine.Step(1.0 / 60);
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.OnDisable", "a.OnDestroy"})) << "a destroyed object gets no more updates";
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadDestroysOldObjectsButKeepsPersistentOnes) {
    Engine::RegisterScene("Scenes/One", [](Scene&) {
        GameObject::Create("kept")->AddComponent<Probe>();
        GameObject::Create("dropped")->AddComponent<Probe>();
    });
    Engine::RegisterScene("Scenes/Two", [](Scene&) { GameObject::Create("fresh")->AddComponent<Probe>(); });
    engine.LoadSceneNow("Scenes/One");
    // The object is marked by the test after the first scene has been built, so the mark need not
    // be set in the scene function.
    GameObject::DontDestroyOnLoad(GameObject::Find("kept"));
    // Gets the two Start calls out of the way, so the frame compared below holds only updates and
    // the swap.
    engine.Step(1.0 / 60);
    Take();

    auto load = engine.LoadSceneAsync("Scenes/Two");
    EXPECT_FALSE(load->isDone);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(load->isDone);
    Calls calls = Take();
    // The frame runs on the old scene, then the swap happens at its end.
    Calls expected{"kept.Update", "dropped.Update", "kept.LateUpdate", "dropped.LateUpdate", "dropped.OnDisable",
                   "dropped.OnDestroy", "fresh.Awake", "fresh.OnEnable"};
    EXPECT_EQ(calls, expected);
    // The scene goes by the last part of the path it was registered under.
    EXPECT_EQ(engine.activeScene().name(), "Two");
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("dropped"), nullptr);
}

TEST_F(LifecycleTest, TemplatesWakeTogetherUnderTheirParent) {
    Engine::RegisterTemplate("Prefabs/Pair", [](Transform* parent) {
        GameObject* root = GameObject::Create("pairRoot", parent);
        // The child receives its Probe before the root does, and the expected wake order follows
        // that, not the hierarchy.
        GameObject::Create("pairChild", &root->transform())->AddComponent<Probe>();
        root->AddComponent<Probe>();
        return root;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* made = engine.Instantiate("Prefabs/Pair", &holder->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &holder->transform());
    EXPECT_EQ(Take(), (Calls{"pairChild.Awake", "pairChild.OnEnable", "pairRoot.Awake", "pairRoot.OnEnable"}));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
    GameObject::Create("on")->AddComponent<Probe>();
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Probe>();
    off->SetActive(false);
    // Drops the wake lines and the OnDisable of the object just switched off.
    Take();
    engine.BroadcastApplicationPause(true);
    engine.BroadcastApplicationQuit();
    EXPECT_EQ(Take(), (Calls{"on.Pause(true)", "on.Quit"}));
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    // Has to exist before the first Step so that the error is captured.
    LogCapture log;
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Probe>();
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of bad failed: boom"));
    // Two frames give two calls, so a hook that threw is tried again in the next frame and not
    // switched off.
    EXPECT_EQ(GameObject::Find("bad")->GetComponent<Thrower>()->updates, 2);
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "good.Update"), 2);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    class Spawner : public Component {
    public:
        void Update() override {
            // Created in the middle of the update phase, the new object wakes at once but is left
            // out of the rest of this frame.
            if (!done) GameObject::Create("spawned")->AddComponent<Probe>();
            done = true;
        }
        bool done = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(Take(), (Calls{"spawned.Awake", "spawned.OnEnable"}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(Take(), (Calls{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, TimeScaleStopsScaledTimeOnly) {
    engine.Step(0.5);
    Time::SetTimeScale(0);
    engine.Step(0.25);
    // The 0.5 s frame adds only a third of a second to scaled time, and the second frame adds
    // nothing at scale 0. Unscaled time is not capped: 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f) << "a long frame is capped";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(-3);
    // A negative scale is raised to zero, so scaled time cannot run backwards.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
}

}  // namespace
