/*
 * Checks that a label shows the text of the current language and follows switches through
 * whichever scene controller it registers with. The fixture replaces the Links hooks, so that
 * registering and leaving edit plain lists here instead of real controllers, and Notify plays the
 * controller's part by calling each listed label. Order matters: services and the language are set
 * before MakeLabel, because a label picks its controller and its first text when it wakes.
 */
#include "shell/Localize.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace reef {
namespace {

using engine::GameObject;
using engine::Text;

template <class T>
T* StandIn(int& storage) {
    // No T lives at this address. The pointer serves as a non-null identity for the service
    // registry, so the hooks below leave their controller parameter unnamed and do not touch it.
    return reinterpret_cast<T*>(&storage);
}

// The listener list a scene controller keeps; the links add and remove labels on it.
struct ListenerList {
    std::vector<Localize*> labels;
    void Notify() const {
        // The loop walks a copy, so a label that joins or leaves from inside its callback cannot
        // invalidate the iteration.
        for (Localize* l : std::vector<Localize*>(labels)) l->OnChangeLanguage();
    }
    void Remove(Localize* l) {
        auto it = std::find(labels.begin(), labels.end(), l);
        // A label that is not listed is ignored, which makes a repeated removal harmless.
        if (it != labels.end()) labels.erase(it);
    }
};

class LocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceManager::SetServices({});
        GameVariables::Reset();
        // The hooks capture this fixture, so TearDown has to clear them before its lists are gone.
        Localize::Links().addToMain = [this](MainManager&, Localize& l) { mainList.labels.push_back(&l); };
        Localize::Links().removeFromMain = [this](MainManager&, Localize& l) { mainList.Remove(&l); };
        Localize::Links().addToMenu = [this](MenuManager&, Localize& l) { menuList.labels.push_back(&l); };
        Localize::Links().removeFromMenu = [this](MenuManager&, Localize& l) { menuList.Remove(&l); };
    }
    void TearDown() override {
        ServiceManager::SetServices({});
        GameVariables::Reset();
        Localize::Links() = {};
    }

    // A label object with `texts` Text components and a Localize, woken together.
    Localize& MakeLabel(int texts = 1, const char* english = "Play", const char* vietnamese = "Chơi") {
        // Inside the batch nothing wakes, so Localize finds its Text components and both strings
        // in place when the batch ends. Waking at AddComponent, it would have shown empty text.
        engine.BeginWakeBatch();
        GameObject* go = GameObject::CreateWith<engine::RectTransform>("label");
        for (int i = 0; i < texts; ++i) go->AddComponent<Text>();
        Localize& l = go->AddComponent<Localize>();
        l.EnglishText = english;
        l.VietnameseText = vietnamese;
        engine.EndWakeBatch();
        return l;
    }
    static std::vector<Text*> Texts(Localize& l) { return l.gameObject().GetComponents<Text>(); }

    engine::Engine engine;
    ListenerList mainList, menuList;
    int mainStorage = 0, menuStorage = 0;
};

TEST_F(LocalizeTest, ShowsTheTextOfTheLanguageWhenEnabled) {
    struct Case {
        const char* language;
        const char* shown;
    };
    // Only the exact word "english" selects English. The empty string and "English" with a capital
    // both fall through to Vietnamese.
    for (const Case& c : {Case{"english", "Play"}, Case{"vietnamese", "Chơi"}, Case{"", "Chơi"}, Case{"English", "Chơi"}}) {
        SCOPED_TRACE(c.language);
        GameVariables::LANGUAGE = c.language;
        Localize& l = MakeLabel();
        EXPECT_EQ(Texts(l)[0]->text(), c.shown);
    }
}

TEST_F(LocalizeTest, FollowsSwitchesOfTheGameSceneController) {
    ServiceManager::AddService<MainManager>(StandIn<MainManager>(mainStorage));
    ServiceManager::AddService<MenuManager>(StandIn<MenuManager>(menuStorage));
    Localize& l = MakeLabel();
    ASSERT_EQ(mainList.labels.size(), 1u);  // the game scene's controller wins over the menu's
    EXPECT_TRUE(menuList.labels.empty());

    for (const char* language : {"vietnamese", "english"}) {
        GameVariables::LANGUAGE = language;
        mainList.Notify();
        EXPECT_EQ(Texts(l)[0]->text(), GameVariables::IsEnglish() ? "Play" : "Chơi");
    }
    GameObject::Destroy(&l.gameObject());
    // Destroy takes effect during the step, and that is when the label leaves the list.
    engine.Step(1.0 / 60);
    EXPECT_TRUE(mainList.labels.empty());
}

TEST_F(LocalizeTest, ListensToTheMenuWithoutAGameScene) {
    ServiceManager::AddService<MenuManager>(StandIn<MenuManager>(menuStorage));
    Localize& l = MakeLabel();
    ASSERT_EQ(menuList.labels.size(), 1u);
    GameVariables::LANGUAGE = "vietnamese";
    menuList.Notify();
    EXPECT_EQ(Texts(l)[0]->text(), "Chơi");
    GameObject::Destroy(&l.gameObject());
    engine.Step(1.0 / 60);
    EXPECT_TRUE(menuList.labels.empty());
}

TEST_F(LocalizeTest, WithoutAControllerItOnlySetsItsTextWhenEnabled) {
    Localize& l = MakeLabel();
    EXPECT_TRUE(mainList.labels.empty());
    EXPECT_TRUE(menuList.labels.empty());
    GameVariables::LANGUAGE = "vietnamese";
    // Without a controller nobody calls OnChangeLanguage, so the old text stays until the label is
    // enabled again.
    EXPECT_EQ(Texts(l)[0]->text(), "Play");
    l.gameObject().SetActive(false);
    l.gameObject().SetActive(true);  // enabled after the switch: the new language at once
    EXPECT_EQ(Texts(l)[0]->text(), "Chơi");
}

TEST_F(LocalizeTest, WritesOnlyTheRichTextLabelWhenBothExist) {
    Localize& l = MakeLabel(2);
    std::vector<Text*> texts = Texts(l);
    ASSERT_EQ(texts.size(), 2u);
    // The first Text component goes to TMP and the second to Txt. While TMP is set, Txt is left
    // empty.
    EXPECT_EQ(l.TMP.Get(), texts[0]);
    EXPECT_EQ(l.Txt.Get(), texts[1]);
    EXPECT_EQ(texts[0]->text(), "Play");
    EXPECT_EQ(texts[1]->text(), "");
    // With only the plain label set by the scene, that one is written.
    l.TMP = nullptr;
    GameVariables::LANGUAGE = "vietnamese";
    l.OnChangeLanguage();
    EXPECT_EQ(texts[1]->text(), "Chơi");
}

}  // namespace
}  // namespace reef
