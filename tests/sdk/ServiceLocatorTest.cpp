/*
 * Exercises a locator that files shared objects under a service name taken from their interface
 * lists, and that fills an object's marked members from those entries. The interfaces come first,
 * the marks follow at global scope, and the implementing classes and tests reopen the namespace
 * after them. Providing computes the name and replaces what was filed under it; resolving computes
 * the name of the requested type, looks it up and then casts. The two steps fail with different
 * exceptions, ServiceException for the name or the lookup and InvalidCastException for the cast.
 */
#include "sdk/ServiceLocator.h"

#include "sdk/InjectAttribute.h"
#include "sdk/InvalidCastException.h"
#include "sdk/ServiceException.h"
#include "sdk/analytics/EngineLogManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace LocatorTests {

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
// Carries no mark, so it gives no service name and is passed over when it stands in an interface
// list.
class IUnmarked {
public:
    virtual ~IUnmarked() = default;
    virtual void Touch() = 0;
};
class IAudio {
public:
    virtual ~IAudio() = default;
    virtual int Volume() const = 0;
};
// Marked and extending a marked interface: its base comes first in its own list.
class IFancyClock : public IClock {
public:
    using Interfaces = Ambrix::InterfaceList<IClock>;
    virtual int Fancy() const = 0;
};
// Unmarked, extending a marked one.
class ITickingClock : public IClock {
public:
    using Interfaces = Ambrix::InterfaceList<IClock>;
};
// Shares IClock's service name.
class IRival {
public:
    virtual ~IRival() = default;
    virtual void Compete() = 0;
};

}  // namespace LocatorTests

// Without a text of its own the service is named after the type, with dots for the colons:
// "LocatorTests.IClock".
AMBRIX_SERVICE_TYPE(LocatorTests::IClock);
AMBRIX_SERVICE(LocatorTests::IAudio, "Audio");
AMBRIX_SERVICE(LocatorTests::IFancyClock, "Fancy");
// The same text that IClock gets from its type, so a Rival and a Clock compete for one entry.
AMBRIX_SERVICE(LocatorTests::IRival, "LocatorTests.IClock");

namespace LocatorTests {
namespace {

using Ambrix::ServiceLocator;

class Clock : public IClock {
public:
    using Interfaces = Ambrix::InterfaceList<IClock>;
    explicit Clock(int now = 0) : m_now(now) {}
    int Now() const override { return m_now; }

private:
    // Tells instances apart in the tests, which read it back through Now().
    int m_now;
};
class DerivedClock : public Clock {  // inherits Clock's interface list
public:
    using Clock::Clock;
};
// Has neither a mark nor an interface list, so no service name can be found for it.
class Plain {};
// The order of the list decides the name: IUnmarked is skipped and IAudio is the first marked one,
// so the object is filed under "Audio" and not under IClock's name.
class UnmarkedFirst : public IUnmarked, public IAudio, public IClock {
public:
    using Interfaces = Ambrix::InterfaceList<IUnmarked, IAudio, IClock>;
    void Touch() override {}
    int Volume() const override { return 3; }
    int Now() const override { return 1; }
};
class FancyClock : public IFancyClock {
public:
    using Interfaces = Ambrix::InterfaceList<IFancyClock>;
    int Now() const override { return 5; }
    int Fancy() const override { return 6; }
};
class Rival : public IRival {
public:
    using Interfaces = Ambrix::InterfaceList<IRival>;
    void Compete() override {}
};

TEST(ServiceLocatorNameTest, NameComesFromTheFirstMarkedInterface) {
    ServiceLocator locator;
    EXPECT_EQ(locator.GetServiceName<Clock>(), "LocatorTests.IClock");
    EXPECT_EQ(locator.GetServiceName<IClock>(), "LocatorTests.IClock");
    EXPECT_EQ(locator.GetServiceName<DerivedClock>(), "LocatorTests.IClock");
    EXPECT_EQ(locator.GetServiceName<UnmarkedFirst>(), "Audio");
    EXPECT_EQ(locator.GetServiceName<ITickingClock>(), "LocatorTests.IClock");
    // A marked interface comes after the ones it extends.
    EXPECT_EQ(locator.GetServiceName<IFancyClock>(), "LocatorTests.IClock");
    // The class lists IFancyClock alone, and that interface's own mark is met before the IClock it
    // extends. Asking for the interface itself, as above, meets IClock first.
    EXPECT_EQ(locator.GetServiceName<FancyClock>(), "Fancy");
    EXPECT_EQ(locator.GetServiceName<Ambrix::EngineLogManager>(), "Ambrix.ILogManager");
}

TEST(ServiceLocatorNameTest, TypeWithoutMarkedInterfaceIsNotRegistered) {
    ServiceLocator locator;
    for (int attempt = 0; attempt < 2; ++attempt) {  // the failure is not cached
        try {
            // Each round must throw again; a first failure that left an entry behind would let the
            // second round reach FAIL.
            locator.GetServiceName<Plain>();
            FAIL() << "no error";
        } catch (const Ambrix::ServiceException& error) {
            // This message gives the bare class name, while the cast error further down gives the
            // name with its namespaces.
            EXPECT_STREQ(error.what(), "The requested service is not registered: Plain");
        }
    }
    EXPECT_THROW(locator.GetServiceName<IUnmarked>(), Ambrix::ServiceException);
    // Provide needs the name as its key, so an object without one is refused before it is stored.
    EXPECT_THROW(locator.Provide(std::make_shared<Plain>()), Ambrix::ServiceException);
}

TEST(ServiceLocatorTest, LastProvidedObjectWins) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Clock>(1));
    locator.Provide(std::make_shared<Clock>(2));
    EXPECT_EQ(locator.Resolve<IClock>()->Now(), 2);
    // Clock and IClock lead to the same name and so to the same object; only the cast differs.
    EXPECT_EQ(locator.Resolve<Clock>()->Now(), 2);
}

TEST(ServiceLocatorTest, ResolvingAMissingServiceNamesIt) {
    ServiceLocator locator;
    try {
        locator.Resolve<IClock>();
        FAIL() << "no error";
    } catch (const Ambrix::ServiceException& error) {
        EXPECT_STREQ(error.what(), "Cannot find the requested service: LocatorTests.IClock");
    }
}

TEST(ServiceLocatorTest, ProvideNamesTheObjectByItsDynamicClass) {
    ServiceLocator locator;
    // Provide below sees only a shared_ptr<IClock>. Describing the class beforehand is what lets
    // the locator get from the object's dynamic type to the interface list of UnmarkedFirst.
    Ambrix::ServiceTypeOf<UnmarkedFirst>();  // the class is described
    std::shared_ptr<IClock> asClock = std::make_shared<UnmarkedFirst>();
    locator.Provide(asClock);
    EXPECT_EQ(locator.Resolve<IAudio>()->Volume(), 3);
    // The object does implement IClock, but it is filed under "Audio" alone, so the lookup fails
    // before a cast is tried.
    EXPECT_THROW(locator.Resolve<IClock>(), Ambrix::ServiceException);
}

TEST(ServiceLocatorTest, ResolveCastsToAnyPublicBaseAndRefusesOtherTypes) {
    ServiceLocator locator;
    // DerivedClock inherits Clock's list and is filed as "LocatorTests.IClock"; the three types
    // lead to that one entry.
    locator.Provide(std::make_shared<DerivedClock>(7));
    EXPECT_EQ(locator.Resolve<Clock>()->Now(), 7);
    EXPECT_EQ(locator.Resolve<DerivedClock>()->Now(), 7);

    locator.Provide(std::make_shared<Rival>());  // same service name, another type
    try {
        // The lookup succeeds, because Rival took over the entry, and the cast to IClock then
        // fails. That is why this is not a ServiceException.
        locator.Resolve<IClock>();
        FAIL() << "no error";
    } catch (const Ambrix::InvalidCastException& error) {
        EXPECT_STREQ(error.what(),
                     "Unable to cast object of type 'LocatorTests.(anonymous namespace).Rival' to type "
                     "'LocatorTests.IClock'.");
    }
}

TEST(ServiceLocatorTest, ResolvedObjectSharesOwnership) {
    ServiceLocator locator;
    auto clock = std::make_shared<Clock>(4);
    std::weak_ptr<Clock> watch = clock;
    // Moving gives up the test's own reference, so from here only the locator and `resolved` can
    // keep the clock alive.
    locator.Provide(std::move(clock));
    std::shared_ptr<IClock> resolved = locator.Resolve<IClock>();
    // Replacing the entry drops the locator's reference to the first clock; `resolved` is now its
    // last owner, and resetting it ends the object.
    locator.Provide(std::make_shared<Clock>(5));
    EXPECT_FALSE(watch.expired());
    resolved.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ServiceLocatorTest, SharedInstanceIsOneLocator) {
    EXPECT_EQ(&ServiceLocator::Instance(), &ServiceLocator::Instance());
}

// Injection fills properties before fields, each in listed order.
class Consumer {
public:
    static constexpr auto Inject() {
        // The setter counts as a property and the two data members as fields, so the filling order
        // is audio, clock, fancy, although the clock is listed first.
        return Ambrix::InjectAttribute<&Consumer::m_clock, &Consumer::SetAudio, &Consumer::m_fancy>{};
    }

    void SetAudio(std::shared_ptr<IAudio> audio) { m_audio = std::move(audio); }

    std::shared_ptr<IClock> m_clock;
    std::shared_ptr<FancyClock> m_fancy;  // named "Fancy" after the class's interface
    std::shared_ptr<IAudio> m_audio;
    // Left out of the list above, so it stays null even when an IClock is available.
    std::shared_ptr<IClock> m_notMarked;
};

// Has no Inject() of its own; the inherited one names members of Consumer, which are filled in the
// derived object as well.
class DerivedConsumer : public Consumer {};

TEST(ServiceLocatorInjectionTest, FillsMarkedMembersOnly) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Clock>(9));
    locator.Provide(std::make_shared<UnmarkedFirst>());
    locator.Provide(std::make_shared<FancyClock>());
    DerivedConsumer consumer;
    locator.ResolveInjection(consumer);
    // Fatal, because the lines below dereference all three pointers.
    ASSERT_TRUE(consumer.m_clock && consumer.m_audio && consumer.m_fancy);
    EXPECT_EQ(consumer.m_clock->Now(), 9);
    EXPECT_EQ(consumer.m_audio->Volume(), 3);
    EXPECT_EQ(consumer.m_fancy->Fancy(), 6);
    EXPECT_FALSE(consumer.m_notMarked);

    Plain plain;
    locator.ResolveInjection(plain);  // nothing marked: nothing to do
}

TEST(ServiceLocatorInjectionTest, MissingServiceStopsInjectionThere) {
    ServiceLocator locator;
    locator.Provide(std::make_shared<Clock>(9));
    Consumer consumer;
    // The property (audio) goes first and fails: no field is set.
    EXPECT_THROW(locator.ResolveInjection(consumer), Ambrix::ServiceException);
    // The clock was available and is listed first, yet it is still null, because the audio setter
    // ran before it and threw.
    EXPECT_FALSE(consumer.m_clock);

    locator.Provide(std::make_shared<UnmarkedFirst>());
    // Now the first field is set and the second (Fancy) fails.
    EXPECT_THROW(locator.ResolveInjection(consumer), Ambrix::ServiceException);
    EXPECT_TRUE(consumer.m_audio);
    // Injection does not roll back: what was filled before the failure stays filled.
    EXPECT_TRUE(consumer.m_clock);
    EXPECT_FALSE(consumer.m_fancy);
}

}  // namespace
}  // namespace LocatorTests
