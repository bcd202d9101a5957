/*
 * Fixes the behaviour of the observer registry and of the handle that groups registrations: ids,
 * order, changes during a dispatch, errors and removal. DispatchEvent hands each observer to a
 * function given by the caller, so the manager needs to know nothing about the observer type. The
 * helper Dispatch uses this to record names and run the optional callback.
 */
#include "sdk/ObserverHandle.h"
#include "sdk/ObserverManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Observer {
    std::string name;
    std::function<void()> OnEvent;  // optional
};

using Manager = Ambrix::ObserverManager<Observer>;

// Returns the names in call order. A name is recorded before its callback runs, so an observer
// that removes itself is still listed. An exception from OnEvent passes through, and the list is
// lost with it.
std::vector<std::string> Dispatch(Manager& manager) {
    std::vector<std::string> called;
    manager.DispatchEvent([&](const Observer& observer) {
        called.push_back(observer.name);
        if (observer.OnEvent) observer.OnEvent();
    });
    return called;
}

TEST(ObserverManagerTest, IdsCountUpAndAreNeverReused) {
    Manager manager;
    EXPECT_EQ(manager.AddObserver({"a", {}}), 0);
    EXPECT_EQ(manager.AddObserver({"b", {}}), 1);
    EXPECT_EQ(manager.AddObserver({"c", {}}), 2);
    EXPECT_TRUE(manager.RemoveObserver(1));
    EXPECT_FALSE(manager.RemoveObserver(1));
    EXPECT_FALSE(manager.RemoveObserver(42));
    // Id 1 has been given up, yet the new observer gets 3, so a stale id cannot remove somebody
    // else's observer.
    EXPECT_EQ(manager.AddObserver({"d", {}}), 3);
    EXPECT_EQ(Dispatch(manager), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(ObserverManagerTest, ChangesDuringADispatchApplyFromTheNextOne) {
    Manager manager;
    std::int32_t selfId = -1;
    // The callback captures selfId by reference because the id is known only once AddObserver has
    // returned. It is read later, during the dispatch.
    selfId = manager.AddObserver({"self-removing", [&] { manager.RemoveObserver(selfId); }});
    manager.AddObserver({"adder", [&] { manager.AddObserver({"late", {}}); }});
    EXPECT_EQ(Dispatch(manager), (std::vector<std::string>{"self-removing", "adder"}));
    EXPECT_EQ(Dispatch(manager), (std::vector<std::string>{"adder", "late"}));
}

TEST(ObserverManagerTest, ErrorInACallbackStopsTheDispatchAndReachesTheCaller) {
    Manager manager;
    manager.AddObserver({"thrower", [] { throw std::runtime_error("observer failed"); }});
    bool laterCalled = false;
    manager.AddObserver({"later", [&] { laterCalled = true; }});
    EXPECT_THROW(Dispatch(manager), std::runtime_error);
    EXPECT_FALSE(laterCalled);
}

TEST(ObserverHandleTest, DisposeRemovesRegistrationsOnEveryManagerOnce) {
    Manager first;
    auto second = std::make_shared<Manager>();
    first.AddObserver({"other", {}});
    Ambrix::ObserverHandle handle;
    // One manager is given by reference and the other by shared_ptr; a single Dispose has to clear
    // both.
    handle.AddObserver(first, Observer{"mine", {}}).AddObserver(second, Observer{"mine too", {}});
    EXPECT_EQ(first.ObserverCount(), 2u);
    EXPECT_EQ(second->ObserverCount(), 1u);

    handle.Dispose();
    EXPECT_EQ(Dispatch(first), std::vector<std::string>{"other"});
    EXPECT_EQ(second->ObserverCount(), 0u);

    // A later registration reusing nothing, and a second Dispose, change nothing.
    first.AddObserver({"new", {}});
    handle.Dispose();
    EXPECT_EQ(first.ObserverCount(), 2u);
}

TEST(ObserverHandleTest, DisposeSkipsASharedManagerThatIsGone) {
    auto manager = std::make_shared<Manager>();
    Ambrix::ObserverHandle handle;
    handle.AddObserver(manager, Observer{"x", {}});
    manager.reset();
    // No manager is left to inspect, so the check is that Dispose returns without throwing.
    handle.Dispose();
}

}  // namespace
