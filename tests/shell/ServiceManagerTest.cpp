/*
 * Checks the registry that maps a type to a service pointer through the static functions of
 * ServiceManager. The cases follow an entry from being added, through lookup and guarded removal,
 * to the whole map being swapped out. Because that map is shared by the whole process, the fixture
 * empties it around each test.
 */
#include "shell/ServiceManager.h"

#include "engine/app/Log.h"

#include <gtest/gtest.h>

namespace reef {

// Declared only, as the later subsystems' components are to code that asks for them.
class DeclaredOnly;

namespace {

using engine::LogCapture;
using engine::LogLevel;

struct Base {
    virtual ~Base() = default;
    int id = 0;
};
struct Derived : Base {};

class ServiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceManager::SetServices({}); }
    // The tests register pointers to their own locals, which are gone by the time this runs.
    // Clearing here keeps those dangling entries from reaching whatever runs next.
    void TearDown() override { ServiceManager::SetServices({}); }
};

TEST_F(ServiceManagerTest, FirstAddedStaysAndTheSecondIsReported) {
    Base first, second;
    LogCapture log;
    EXPECT_EQ(ServiceManager::AddService<Base>(&first), &first);
    EXPECT_EQ(ServiceManager::AddService<Base>(&second), &second);  // returned, not entered
    EXPECT_EQ(ServiceManager::GetService<Base>(), &first);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Service already added"));
}

TEST_F(ServiceManagerTest, KeyIsTheTypeNamedAtTheCall) {
    Derived d;
    // The object is a Derived but is filed under Base, so a lookup by Derived finds nothing.
    // Adding it again under Derived makes a second entry for the same object, hence a size of 2.
    ServiceManager::AddService<Base>(&d);
    EXPECT_TRUE(ServiceManager::ServiceAvailable<Base>());
    EXPECT_FALSE(ServiceManager::ServiceAvailable<Derived>());
    ServiceManager::AddService<Derived>(&d);
    EXPECT_EQ(ServiceManager::GetService<Derived>(), &d);
    EXPECT_EQ(ServiceManager::Services().size(), 2u);
}

TEST_F(ServiceManagerTest, RemoveOnlyWithTheRegisteredObject) {
    Base registered, other;
    ServiceManager::AddService<Base>(&registered);
    // A pointer that differs from the registered one leaves the entry in place, so an object that
    // was refused as a duplicate cannot remove the one in use.
    ServiceManager::RemoveService<Base>(&other);
    EXPECT_EQ(ServiceManager::GetService<Base>(), &registered);
    ServiceManager::RemoveService<Derived>(nullptr);  // absent type: nothing happens
    ServiceManager::RemoveService<Base>(&registered);
    EXPECT_FALSE(ServiceManager::ServiceAvailable<Base>());
    ServiceManager::RemoveService<Base>(&registered);  // already gone: nothing happens
}

TEST_F(ServiceManagerTest, AbsentTypeFailsWithItsName) {
    EXPECT_FALSE(ServiceManager::ServiceAvailable<Base>());
    try {
        ServiceManager::GetService<DeclaredOnly>();
        FAIL() << "no error";
    } catch (const ServiceNotAvailableError& e) {
        const std::string what = e.what();
        // rfind with position 0 can match just at the start, which makes this a prefix test. The
        // type's qualified name must be available even though DeclaredOnly is never defined.
        EXPECT_EQ(what.rfind("Service reef::DeclaredOnly not available ", 0), 0u) << what;
        EXPECT_NE(what.find("was not present"), std::string::npos) << what;
    }
}

TEST_F(ServiceManagerTest, DeclaredOnlyTypesAndNullEntries) {
    // Availability depends on the key being present, not on the pointer: a stored null counts as
    // available and is returned, whereas an absent type throws.
    ServiceManager::AddService<DeclaredOnly>(nullptr);
    EXPECT_TRUE(ServiceManager::ServiceAvailable<DeclaredOnly>());
    EXPECT_EQ(ServiceManager::GetService<DeclaredOnly>(), nullptr);  // a stored null gives null
    ServiceManager::RemoveService<DeclaredOnly>(nullptr);
    EXPECT_FALSE(ServiceManager::ServiceAvailable<DeclaredOnly>());
}

TEST_F(ServiceManagerTest, RegistryCanBeReplacedWhole) {
    Base b;
    ServiceManager::AddService<Base>(&b);
    // Held by value, so emptying the registry leaves this copy intact. It copies pointers, not
    // services, which is why the same &b comes back.
    ServiceManager::ServiceMap saved = ServiceManager::Services();
    ServiceManager::SetServices({});
    EXPECT_FALSE(ServiceManager::ServiceAvailable<Base>());
    ServiceManager::SetServices(saved);
    EXPECT_EQ(ServiceManager::GetService<Base>(), &b);
}

}  // namespace
}  // namespace reef
