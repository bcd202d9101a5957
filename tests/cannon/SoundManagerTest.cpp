// The game's sound component: its name table, muting, and the one instance that lives on
// across scene loads.

#include "CannonTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "shell/SoundManager.h"

namespace reef::cannontest {
namespace {

// Adds nothing to the shared fixture; the class gives these tests a suite name of their own.
class SoundManagerTest : public CannonFixture {};

TEST_F(SoundManagerTest, EveryNameOfTheTableHasItsClip) {
    SoundManager& sound = SoundManager::Create();
    Frame();
    const char* names[] = {"popup", "cannon", "victory", "background", "click",
                           "laser", "shock", "finishTutorial", "bomb", "coin"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // ClipFor returns a pointer to the table entry: null means an unknown name, while an entry
        // that is itself null means a known name without a loaded clip. Both are checked before
        // the clip is used.
        const auto* clip = sound.ClipFor(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(*clip, nullptr) << "the clip was not built into the assets";
        EXPECT_GT((*clip)->length(), 0.0f);
        sound.PlaySound(name);
    }
    EXPECT_NE(sound.MainTheme, nullptr);
    // The table name is not the clip's own name: "cannon" leads to the clip "cannon_fire_sound",
    // so the two can't be swapped.
    EXPECT_EQ((*sound.ClipFor("cannon"))->name(), "cannon_fire_sound");
}

// Names are matched exactly: a table name sounds once, anything else plays nothing.
TEST_F(SoundManagerTest, OnlyExactTableNamesPlay) {
    // The device is opened only if it is not open yet, and the result is kept so that the end of
    // the test closes only what it opened here.
    const bool opened = !engine::AudioDevice::isOpen() && engine::AudioDevice::Open(true);
    SoundManager& sound = SoundManager::Create();
    Frame();
    struct Case {
        const char* name;
        bool plays;
    };
    // The misses cover a different case, a trailing space, an unknown word and an empty name, so
    // the lookup may neither trim nor fold case.
    const Case cases[] = {{"cannon", true}, {"coin", true}, {"Cannon", false}, {"cannon ", false},
                          {"thunder", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sound.ClipFor(c.name) != nullptr, c.plays);
        // Sounds of earlier cases may still be playing, so the count is taken anew and only its
        // change is compared, with no frame in between.
        const int before = engine::AudioDevice::PlayingCount();
        sound.PlaySound(c.name);
        EXPECT_EQ(engine::AudioDevice::PlayingCount(), before + (c.plays ? 1 : 0));
    }
    if (opened) engine::AudioDevice::Close();
}

TEST_F(SoundManagerTest, DisablingMutesTheWholeSourceAndTheControllerReachesIt) {
    SoundManager& sound = SoundManager::Create();
    Frame();
    // True means silent here, the opposite sense of an "enabled" flag.
    sound.DisableSound(true);
    EXPECT_TRUE(sound.audioSrc->mute());
    // The controller reaches the sound through this link, so it must be set before the call below
    // can go through it.
    ASSERT_TRUE(MainManager::Links().disableSound);
    MainManager::Links().disableSound(sound, false);
    EXPECT_FALSE(sound.audioSrc->mute());
}

TEST_F(SoundManagerTest, OneInstanceSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    // Scene registration is static and can outlast one test, so a repeated run must not register
    // the same path twice.
    for (const char* path : {"Tests/CannonSoundA", "Tests/CannonSoundB"})
        if (!engine::Engine::HasScene(path))
            engine::Engine::RegisterScene(path, [](engine::Scene&) { SoundManager::Create(); });
    m_engine.LoadSceneNow("Tests/CannonSoundA");
    Frame();
    SoundManager* first = ServiceManager::GetService<SoundManager>();
    ASSERT_NE(first, nullptr);
    // The reference tells whether the object still lives, which the plain pointer cannot: it would
    // keep its value after the object is destroyed.
    engine::Ref<SoundManager> kept(first);
    EXPECT_TRUE(GameVariables::IS_KEEP_OBJECT);

    // Scene B creates a sound component of its own, so the load brings a second one that has to
    // give way to the first.
    m_engine.LoadSceneAsync("Tests/CannonSoundB");
    Run(0.1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ServiceManager::GetService<SoundManager>(), first);
    EXPECT_EQ(m_engine.FindObjectsOfType<SoundManager>().size(), 1u);

    // And in the same scene.
    SoundManager::Create();
    // The copy needs a frame to start, find the registered instance and remove itself.
    Frame();
    EXPECT_EQ(m_engine.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(ServiceManager::GetService<SoundManager>(), first);
    // The departing copy must not take the registration of the surviving instance with it.
    EXPECT_TRUE(first->IsRegistered());
}

}  // namespace
}  // namespace reef::cannontest
