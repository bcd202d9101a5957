// The game scene controller's display: floating "won" texts, the pool of floating gold texts
// over fish, the sound and language switches with their listeners, and the bars.

#include "shell/MainManagerTestFixture.h"

#include "engine/tween/TweenManager.h"
#include "shell/TextController.h"

namespace reef::test {
namespace {

using MainManagerDisplayTest = MainManagerTest;

TEST_F(MainManagerDisplayTest, AWonTextRisesAndFadesOnUnscaledTimeThenRestsHiddenWhereItWas) {
    MainManager& m = StartController();
    // Each case pairs a show method with the text it moves, as member pointers, so one body covers
    // all three.
    struct Case {
        const char* name;
        void (MainManager::*show)(int);
        engine::Ref<engine::Text> MainManager::*text;
    };
    for (const Case& c : {Case{"gold", &MainManager::OnMoveText, &MainManager::WinGoldText},
                          Case{"shells", &MainManager::OnMoveTextShell, &MainManager::WinShellText},
                          Case{"bombs", &MainManager::OnMoveTextBomb, &MainManager::WinBombText}}) {
        SCOPED_TRACE(c.name);
        engine::Text& text = *(m.*c.text);
        const engine::Vector3 rest = text.transform().position();
        // Pausing before the text is shown means that a flight on scaled time would not move at
        // all.
        m.PauseGame();
        (m.*c.show)(250);
        EXPECT_EQ(text.text(), "<sprite index=0>X250");
        EXPECT_TRUE(text.gameObject().activeSelf());

        // About halfway through: the text has risen by more than one unit and is partly faded.
        Run(1.0);
        EXPECT_GT(text.transform().position().y, rest.y + 1.0f);
        EXPECT_GT(text.color().a, 0.0f);
        EXPECT_LT(text.color().a, 1.0f);

        // 2.1 s in all, past the end of the flight. The opacity and the position are put back
        // while the text is hidden, so the next showing starts opaque and in place.
        Run(1.1);
        EXPECT_FALSE(text.gameObject().activeSelf());
        EXPECT_FLOAT_EQ(text.color().a, 1.0f);
        EXPECT_EQ(text.transform().position(), rest);
        // The three cases share one controller, so each hands it on unpaused.
        m.ResumeGame();
    }
}

TEST_F(MainManagerDisplayTest, AWonTextShownAgainMidFlightStartsOverFromItsRestingPlace) {
    MainManager& m = StartController();
    engine::Text& text = *m.WinGoldText;
    // Taken before the first flight. Had the second call used the text's position at 1.0 s as its
    // resting place, the text would end higher than this.
    const engine::Vector3 rest = text.transform().position();
    m.OnMoveText(10);
    Run(1.0);
    m.OnMoveText(20);
    EXPECT_EQ(text.text(), "<sprite index=0>X20");
    // The full flight time again, because the second call restarts the flight and does not
    // continue the first.
    Run(2.1);
    EXPECT_FALSE(text.gameObject().activeSelf());
    EXPECT_EQ(text.transform().position(), rest) << "no drift from the interrupted flight";
}

// ---- the pool of floating gold texts ---------------------------------------------------------

class TextControllerTest : public MainManagerTest {
protected:
    void SetUp() override {
        MainManagerTest::SetUp();
        // The pool builds its texts from this template by name. Each one needs a Text component,
        // since LabelOf dereferences it unchecked.
        engine::Engine::RegisterTemplate("Tests/FloatingGold", [](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Floating", parent);
            go->AddComponent<engine::Text>();
            return go;
        });
        // The batch lasts until SetUp returns, so the pool wakes with its panel and template name
        // already set.
        engine::WakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("TextController");
        pool = &go->AddComponent<TextController>();
        pool->TextPanel = &UiObject("TextPanel");
        pool->TextObject = "Tests/FloatingGold";
    }
    static engine::Text& LabelOf(const engine::Ref<engine::GameObject>& t) { return *t->GetComponent<engine::Text>(); }
    TextController* pool = nullptr;
};

TEST_F(TextControllerTest, BuildsThirtyHiddenTextsAndEntersTheRegistry) {
    Frame();
    EXPECT_EQ(ServiceManager::GetService<TextController>(), pool);
    // All thirty exist, hidden, before the first catch; a catch then takes one of these.
    ASSERT_EQ(pool->Texts.size(), 30u);
    EXPECT_EQ(pool->ShowingCount(), 0);
    EXPECT_EQ(pool->TextPanel->transform().childCount(), 30);
}

TEST_F(TextControllerTest, EachCatchTakesAFreeTextUntilAllThirtyAreInFlight) {
    Frame();
    pool->SetPosition({2, -1, 0}, 40);
    const engine::Ref<engine::GameObject>& first = pool->Texts[0];
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(LabelOf(first).text(), "X40");
    EXPECT_EQ(first->transform().position(), (engine::Vector3{2, -1, 0}));

    // With the call above this makes 31 catches. Catch i lands in Texts[i], so Texts[29] reads
    // X29, and the call with i = 30 finds no free text and changes nothing.
    for (int i = 1; i < 31; ++i) pool->SetPosition({0, 0, 0}, i);
    EXPECT_EQ(pool->ShowingCount(), 30) << "the 31st catch shows nothing";
    EXPECT_EQ(LabelOf(pool->Texts[29]).text(), "X29");

    // Paused game: the texts still rise and fade, and come back to the pool.
    engine::Time::SetTimeScale(0);
    Run(1.0);
    // The text started at y = -1, so halfway through it should be near 0.5.
    EXPECT_NEAR(first->transform().position().y, -1 + 1.5f, 0.3f);
    Run(1.1);
    EXPECT_EQ(pool->ShowingCount(), 0);
    EXPECT_FLOAT_EQ(LabelOf(first).color().a, 1.0f);
    // After the flights have ended a text can be taken again, so the pool did not run dry for
    // good.
    pool->SetPosition({1, 1, 0}, 5);
    EXPECT_EQ(pool->ShowingCount(), 1);
}

TEST_F(TextControllerTest, ResetHidesEveryTextAtOnceAndRestoresItsOpacity) {
    Frame();
    for (int i = 0; i < 5; ++i) pool->SetPosition({0, 0, 0}, i);
    // One second in, the five texts are partly faded, which gives the opacity check after the
    // reset something to find.
    Run(1.0);
    pool->OnReset();
    EXPECT_EQ(pool->ShowingCount(), 0);
    for (const auto& t : pool->Texts) EXPECT_FLOAT_EQ(LabelOf(t).color().a, 1.0f);
    // Long enough for the interrupted flights to have run out; one that was still alive could
    // bring its text back or change it.
    Run(1.5);
    EXPECT_EQ(pool->ShowingCount(), 0);
}

// ---- sound and language ------------------------------------------------------------------------

TEST_F(MainManagerDisplayTest, TheSoundSwitchFlipsTheButtonTheMusicAndTheSoundComponent) {
    StandIn<SoundManager> sound;
    // Registered before the controller starts, because the scene start already reports the sound
    // state once.
    ServiceManager::AddService<SoundManager>(sound.get());
    std::vector<bool> disabled;
    MainManager::Links().disableSound = [&](SoundManager&, bool isDisable) { disabled.push_back(isDisable); };
    MainManager& m = StartController();
    engine::Image& look = *m.SoundButton->GetComponent<engine::Image>();
    EXPECT_EQ(look.sprite(), &soundOn);
    EXPECT_EQ(m.SoundButton->spriteState().pressed, &soundOnPressed);
    EXPECT_FALSE(m.Main_music->mute());

    m.OnBtnSound();
    EXPECT_FALSE(GameVariables::IS_SOUND);
    EXPECT_EQ(look.sprite(), &soundOff);
    EXPECT_EQ(m.SoundButton->spriteState().pressed, &soundOffPressed);
    EXPECT_TRUE(m.Main_music->mute());

    m.OnBtnSound();
    EXPECT_TRUE(GameVariables::IS_SOUND);
    EXPECT_EQ(look.sprite(), &soundOn);
    EXPECT_FALSE(m.Main_music->mute());
    // The recorded values are isDisable, the opposite of IS_SOUND: on at the start gives false,
    // off gives true, on again gives false.
    EXPECT_EQ(disabled, (std::vector<bool>{false, true, false})) << "scene start, off, on";
}

TEST_F(MainManagerDisplayTest, AStoredSoundOffStartsTheSceneMuted) {
    StoreReturningPlayer(2, 3, 0, 0);
    // The preference is stored as text, and it has to be there before the controller starts and
    // reads it.
    engine::PlayerPrefs::SetString("CommonAudioEnabled", "False");
    MainManager& m = StartController();
    EXPECT_FALSE(GameVariables::IS_SOUND);
    EXPECT_TRUE(m.Main_music->mute());
    EXPECT_EQ(m.SoundButton->GetComponent<engine::Image>()->sprite(), &soundOff);
}

TEST_F(MainManagerDisplayTest, SwitchingLanguageTwiceReturnsAndCallsEachListenerTwiceInOrder) {
    MainManager& m = StartController();
    EXPECT_EQ(m.LanguageImage->sprite(), &english);
    std::vector<std::string> heard;
    int a = 0, b = 0;
    // A listener is registered with an owner address, a name and a function. Each one here notes
    // the language it sees when called, which shows that LANGUAGE changes before the listeners
    // run.
    m.SetChangeLanguageCallback({&a, "Heard", [&] { heard.push_back("a:" + GameVariables::LANGUAGE); }});
    m.SetChangeLanguageCallback({&b, "Heard", [&] { heard.push_back("b:" + GameVariables::LANGUAGE); }});

    m.OnBtnChangeLanguage();
    EXPECT_EQ(GameVariables::LANGUAGE, "vietnamese");
    EXPECT_EQ(m.LanguageImage->sprite(), &vietnamese);
    m.OnBtnChangeLanguage();
    EXPECT_EQ(GameVariables::LANGUAGE, "english");
    EXPECT_EQ(m.LanguageImage->sprite(), &english);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:vietnamese", "b:vietnamese", "a:english", "b:english"}));
}

TEST_F(MainManagerDisplayTest, RemovingAListenerTakesOutOnlyItsFirstRegistration) {
    MainManager& m = StartController();
    int a = 0, b = 0;
    int calls = 0;
    m.SetChangeLanguageCallback({&a, "Heard", [&] { ++calls; }});
    m.SetChangeLanguageCallback({&a, "Heard", [&] { ++calls; }});
    m.SetChangeLanguageCallback({&b, "Heard", [&] { calls += 100; }});
    // Removal goes by owner and name together and ignores the function. "Other" matches nothing;
    // the next call takes out one of the two entries of a.
    m.RemoveCallback({&a, "Other", nullptr});
    m.RemoveCallback({&a, "Heard", nullptr});
    m.CheckLanguage();
    // One call for the remaining entry of a plus 100 for b. Removing both entries of a would give
    // 100, removing neither 102.
    EXPECT_EQ(calls, 101);
}

TEST_F(MainManagerDisplayTest, LabelsFollowTheGameScenesLanguageSwitchUntilTheyAreDestroyed) {
    MainManager& m = StartController();
    engine::GameObject* go = nullptr;
    {
        // The batch ends with this block, so the label wakes with both strings set and joins the
        // controller's list at that moment.
        engine::WakeBatch batch;
        go = &UiObject("Label");
        go->AddComponent<engine::Text>();
        Localize& label = go->AddComponent<Localize>();
        label.EnglishText = "Shop";
        label.VietnameseText = "Cửa hàng";
    }
    engine::Text& text = *go->GetComponent<engine::Text>();
    EXPECT_EQ(text.text(), "Shop");
    EXPECT_EQ(m.list_callback.size(), 1u);
    m.OnBtnChangeLanguage();
    EXPECT_EQ(text.text(), "Cửa hàng");

    engine::GameObject::Destroy(go);
    // The destroyed label leaves the list during this frame. Left in, it would be called by the
    // next switch after it was gone.
    Frame();
    EXPECT_TRUE(m.list_callback.empty());
    m.OnBtnChangeLanguage();  // nothing left to call
    EXPECT_EQ(GameVariables::LANGUAGE, "english");
}

TEST_F(MainManagerDisplayTest, LabelsThatWokeWhileTheStartUpRanJoinOnceItCompletes) {
    engine::TaskCompletionSource<void> startup;
    // Set before the controller is made, so that its start-up waits for the test's own task and
    // stays unfinished until TrySetResult.
    MainManager::Links().startup = [&] { return startup.GetTask(); };
    MainManager& m = MakeController();
    auto makeLabel = [](engine::GameObject* parent) -> engine::Text& {
        engine::GameObject& go = UiObject("Label", parent);
        engine::Text& text = go.AddComponent<engine::Text>();
        Localize& label = go.AddComponent<Localize>();
        label.EnglishText = "Home";
        label.VietnameseText = "Trang chủ";
        return text;
    };
    engine::GameObject* closedPanel = nullptr;
    engine::Text* early = nullptr;
    engine::Text* later = nullptr;
    {
        engine::WakeBatch batch;
        early = &makeLabel(nullptr);
        closedPanel = &UiObject("ClosedPanel");
        later = &makeLabel(closedPanel);
        // The panel is closed before the batch ends, so the label under it does not wake with the
        // others.
        closedPanel->SetActive(false);
    }
    Frame();
    // While the start-up runs the controller is not registered, so the early label cannot find it.
    // The controller has to pick that label up itself on completion.
    EXPECT_FALSE(m.IsRegistered());

    startup.TrySetResult();
    Frame();
    ASSERT_TRUE(m.IsRegistered());
    EXPECT_EQ(m.list_callback.size(), 1u) << "the label that woke while the sequence ran";
    closedPanel->SetActive(true);  // its label wakes now and joins by itself
    EXPECT_EQ(m.list_callback.size(), 2u);

    // Both ways of joining must lead to the same result: one switch reaches the early label and
    // the later one.
    m.OnBtnChangeLanguage();
    EXPECT_EQ(early->text(), "Trang chủ");
    EXPECT_EQ(later->text(), "Trang chủ");
}

TEST_F(MainManagerDisplayTest, BarsShowTheirFillClampedAndThePowerBarReadsTheStore) {
    MainManager& m = StartController();
    m.AdjustBlueLayer(0.25f);
    EXPECT_FLOAT_EQ(m.BlueLayer->fillAmount(), 0.25f);
    m.AdjustBlueLayer(1.7f);
    // Fills are clamped to the range 0 to 1: 1.7 becomes 1, and -0.2 below becomes 0.
    EXPECT_FLOAT_EQ(m.BlueLayer->fillAmount(), 1.0f);
    m.AdjustPowerBar(-0.2f);
    EXPECT_FLOAT_EQ(m.EnergyBar->fillAmount(), 0.0f);
    engine::PlayerPrefs::SetFloat("PowerBar", 0.4f);
    // The bar's own fill is 0 at this point, so 0.4 can come only from the stored preference.
    EXPECT_FLOAT_EQ(m.GetPowerBar(), 0.4f);
}

}  // namespace
}  // namespace reef::test
