/*
 * Builds the three bonus screens as trees of objects in code and hands their builders to the
 * engine as templates. Each builder puts the round's component on the root first, then fills its
 * fields with the images, labels and buttons it creates, so that the component only works with
 * references it was given. Button presses reach the component through Ref-holding callbacks. The
 * same source also registers showcase scenes, in which a small component opens one round by itself
 * and presses its buttons on a timetable.
 */
#include "scenes/BonusSceneSetup.h"
#include "scenes/UiBuild.h"

#include "scenes/MainGameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/BonusMarlinManager.h"
#include "progression/BonusMermaidManager.h"
#include "progression/CountDownManager.h"
#include "rewards/DiscountRotate.h"
#include "rewards/WheelController.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "engine/core/Time.h"

#include <cmath>
#include <functional>
#include <string>

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;

// The HUD's palette (MainGameScene.cpp).
constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kGoldText = Color::Hex(0xffe27a);
constexpr Color kTitleText = Color::Hex(0xfff6dc);
constexpr Color kBodyText = Color::Hex(0xe6f7ff);

// The half-and-half anchor makes positions offsets from the parent's middle, with y growing
// upwards.
GameObject& Centered(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    return Element(name, parent, {0.5f, 0.5f}, position, size);
}

// Pictures ignore the pointer unless asked otherwise, so decoration cannot swallow a press meant
// for a button. A null sprite is passed where only a tinted rectangle is wanted, and the caller
// then sets its colour.
engine::Image& AddImage(GameObject& go, const char* sprite, bool catchesPointer = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

// The label ignores the pointer, so a press on a caption goes to the button under it. Wrapping is
// off; a caller with a long text turns it on afterwards. An outline of 0 or less adds none.
engine::Text& AddLabel(GameObject& go, std::string text, float size, Color color, float outline = 3) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(std::move(text));
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    if (outline > 0) t.SetOutline(outline, kInk);
    return t;
}

// For words that stay the same for the life of the screen: the text is picked for the current
// language at once, and Localize receives both wordings and the label they belong to. A label
// whose words are rewritten by its component should use AddLabel instead.
engine::Text& AddLocalizedLabel(GameObject& go, const char* english, const char* vietnamese, float size, Color color,
                                float outline = 3) {
    engine::Text& text = AddLabel(go, reef::GameVariables::Pick(english, vietnamese), size, color, outline);
    auto& localize = go.AddComponent<reef::Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
    return text;
}

engine::Button& AddButton(GameObject& go, std::function<void()> onClick, float pressScale = 0.92f) {
    auto& button = go.AddComponent<engine::Button>();
    button.SetPressScale(pressScale);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

/// A wide button with its caption; the caption's text object is returned through `caption`.
engine::Button& WideButton(Transform& parent, const std::string& name, const char* sprite, Vector2 position,
                           const char* english, const char* vietnamese, std::function<void()> onClick,
                           engine::Text** caption = nullptr) {
    GameObject& go = Centered(name, parent, position, {360, 120});
    AddImage(go, sprite, true);
    engine::Button& button = AddButton(go, std::move(onClick), 0.94f);
    GameObject& label = Centered("Caption", go.transform(), {0, 6}, {320, 80});
    // A caller that asks for the caption means to rewrite it, as WheelController does with "Spin"
    // and "Stop". Such a caption gets no Localize, which holds one fixed pair of words.
    engine::Text& text = caption ? AddLabel(label, reef::GameVariables::Pick(english, vietnamese), 40, Color::White())
                                 : AddLocalizedLabel(label, english, vietnamese, 40, Color::White());
    if (caption) *caption = &text;
    return button;
}

/// The dim, the large framed panel and its title; returns the panel's content area.
Transform& BonusPanel(GameObject& root, const char* english, const char* vietnamese) {
    // The dim catches the pointer, so a press beside the panel lands on it and not on what lies
    // behind the screen.
    GameObject& dim = Stretch("Dim", root.transform());
    // A plain deep-sea tint: it darkens the field evenly at any screen size.
    AddImage(dim, nullptr, true).SetColor({0.01f, 0.05f, 0.12f, 0.62f});
    // ExitButton finds this object by the name "Panel", so the name must stay the same in both
    // places.
    GameObject& panel = Centered("Panel", root.transform(), {0, 0}, {1100, 760});
    AddImage(panel, "panel_large", true);
    GameObject& title = Centered("Title", panel.transform(), {0, 320}, {600, 80});
    AddLocalizedLabel(title, english, vietnamese, 52, kTitleText, 4);
    // The content is 590 high and sits 45 below the panel's middle, so it spans y from -340 to
    // 250. The title's lower edge is at 280, which leaves 30 between them.
    GameObject& content = Centered("Content", panel.transform(), {0, -45}, {1020, 590});
    return content.transform();
}

/// The round close button of a bonus screen, in the panel's corner; hidden until its screen shows it.
engine::Button& ExitButton(GameObject& root, std::function<void()> onClick) {
    // The result is dereferenced without a test, so BonusPanel must already have run on the same
    // root.
    Transform& panel = *root.transform().Find("Panel");
    // The button's centre is at (520, 350) and its half size is 48, so it reaches (568, 398) and
    // overhangs the panel's corner at (550, 380) by 18 on both sides.
    GameObject& close = Centered("Close", panel, {520, 350}, {96, 96});
    AddImage(close, "button_close", true);
    engine::Button& button = AddButton(close, std::move(onClick));
    close.SetActive(false);
    return button;
}

/// The small "AD" tag on a choice that plays a rewarded advertisement.
void AdTag(engine::Button& button) {
    // The tag spans x from 108 to 192 and y from 22 to 66, so on a 360 by 120 button it sticks out
    // of the upper right corner by 12 and 6.
    GameObject& tag = Centered("AdTag", button.transform(), {150, 44}, {84, 44});
    AddImage(tag, nullptr).SetColor(Color::Hex(0xe8322a));
    AddLabel(Centered("Label", tag.transform(), {0, 0}, {84, 44}), "AD", 28, Color::White(), 2);
}

// Turns a member function without arguments into a button callback. The callback holds a Ref, not
// a plain pointer, and looks the component up at each press, so a press does nothing once the
// lookup gives null.
template <class C>
std::function<void()> On(Ref<C> component, void (C::*operation)()) {
    return [component, operation] {
        if (C* c = component.Get()) (c->*operation)();
    };
}

// ---- the treasure pick -------------------------------------------------------------------------

GameObject* BuildTreasurePick(Transform* parent) {
    // Declared before the first object and alive until the return, so the batch covers the whole
    // build, including the fields filled in after the component was added.
    engine::WakeBatch batch;
    GameObject& root = Stretch("Treasure pick", *parent);
    auto& pick = root.AddComponent<reef::BonusMermaidManager>();
    Ref<reef::BonusMermaidManager> ref(&pick);
    Transform& content = BonusPanel(root, "Treasure Hunt", "Săn kho báu");

    GameObject& hint = Centered("Hint", content, {0, 262}, {900, 60});
    // Set by language when the screen is made (a screen that pauses the game sees no switch of
    // language); the pick rewrites it once the chests can be pressed.
    pick.HintText = &AddLabel(hint,
                              reef::GameVariables::Pick("Follow the big prize, then pick a chest!",
                                                        "Theo dõi phần thưởng lớn rồi chọn một rương!"),
                              34, kBodyText, 2);

    GameObject& glow = Centered("Effect", content, {0, -10}, {560, 560});
    pick.EffectImage = &AddImage(glow, "chest_glow");
    glow.SetActive(false);

    for (int i = 0; i < reef::BonusMermaidManager::kChestCount; ++i) {
        // Columns are 250 apart: -375, -125, 125, 375 for i from 0 to 3, which is even about the
        // middle. The price and the chest of one column share x and the index i in their arrays.
        const float x = -375.0f + 250.0f * static_cast<float>(i);
        GameObject& price = Centered("Price" + std::to_string(i), content, {x, -195}, {150, 120});
        pick.Prices[static_cast<size_t>(i)] = &AddImage(price, "prize_coins_small");
        GameObject& chest = Centered(std::to_string(i), content, {x, -10}, {280, 250});
        // The scale comes from the manager's own constant, so the chests start at the size its
        // code works with.
        chest.transform().SetLocalScale({reef::BonusMermaidManager::kChestScale, reef::BonusMermaidManager::kChestScale, 1});
        AddImage(chest, "chest_open", true);
        engine::Button* self = nullptr;
        engine::Button& button = AddButton(chest, {}, 0.95f);
        // The chest's own look tells its state (open, shut, grey); no disabled tint over it.
        button.SetTransition(engine::Button::Transition::None);
        self = &button;
        Ref<engine::Button> buttonRef(self);
        // The callback needs a Ref to the button it sits on, so it can be added only after the
        // button exists. OnChosenTreasure is told which button was pressed, not its index.
        button.onClick().AddListener([ref, buttonRef] {
            reef::BonusMermaidManager* m = ref.Get();
            engine::Button* b = buttonRef.Get();
            if (m && b) m->OnChosenTreasure(*b);
        });
        pick.Chests[static_cast<size_t>(i)] = &button;
    }
    pick.ChestOpenSprite = SpriteNamed("chest_open");
    pick.ChestBestSprite = SpriteNamed("chest_open_best");
    pick.ChestClosedSprite = SpriteNamed("chest_closed");
    // The order matters: small coins at index 0, big coins at index 1.
    pick.RewardSprites = {SpriteNamed("prize_coins_small"), SpriteNamed("prize_coins_big")};

    // This object and GoldMark have no image; they are bare points whose positions can be moved in
    // the layout without touching the manager.
    GameObject& middle = Centered("Middle", content, {0, -10}, {10, 10});
    pick.MiddlePosition = &middle;
    GameObject& gold = Centered("GoldMark", content, {0, 150}, {10, 10});
    pick.GoldPosition = &gold;
    GameObject& reward = Centered("Reward", content, {0, 0}, {300, 240});
    pick.RewardImage = &AddImage(reward, "prize_coins_big");
    GameObject& rewardAmount = Centered("Amount", reward.transform(), {0, -40}, {300, 100});
    pick.RewardText = &AddLabel(rewardAmount, "", 80, kGoldText, 5);
    // Hiding the parent hides the amount label with it.
    reward.SetActive(false);

    pick.PlayMoreButton = &WideButton(content, "PlayMore", "button_wide_orange", {0, -225}, "Pick again", "Chọn tiếp",
                                      On(ref, &reef::BonusMermaidManager::OnContinuePlaying));
    AdTag(*pick.PlayMoreButton);
    pick.PlayMoreButton->gameObject().SetActive(false);
    // The close button is looked up under the panel that BonusPanel made above, and it starts
    // hidden.
    pick.ExitButton = &ExitButton(root, On(ref, &reef::BonusMermaidManager::OnCloseBonus));
    return &root;
}

// ---- the lucky wheel ---------------------------------------------------------------------------

/// The arcs of the wheel art, clockwise from the top (the pointer) at rest: their last angle and
/// their prize index, as WheelController::PrizeIndexAt reads them.
struct Arc {
    float from, to;
    int prize;
};
// The bounds repeat those in PrizeIndexAt and must change together with them and with the disc's
// art, or the wheel would show one amount and pay another. The arcs are 104, 37, 105, 100 and 14
// degrees wide, 360 in all.
constexpr Arc kArcs[] = {{0, 104, 0}, {104, 141, 4}, {141, 246, 1}, {246, 346, 3}, {346, 360, 5}};

GameObject* BuildLuckyWheel(Transform* parent) {
    engine::WakeBatch batch;
    GameObject& root = Stretch("Lucky wheel", *parent);
    auto& wheel = root.AddComponent<reef::WheelController>();
    Ref<reef::WheelController> ref(&wheel);
    Transform& content = BonusPanel(root, "Lucky Wheel", "Vòng quay may mắn");

    // The stand, disc, hub, pointer and prize all take their place from this point, so the wheel
    // moves as a whole when it changes.
    constexpr Vector2 kWheelAt{-200, -40};
    constexpr float kWheelSize = 500;
    GameObject& stand = Centered("Stand", content, {kWheelAt.x, kWheelAt.y - 7}, {554, 554});
    AddImage(stand, "wheel_rim");
    GameObject& disc = Centered("Wheel", content, kWheelAt, {kWheelSize, kWheelSize});
    AddImage(disc, "wheel_disc");
    wheel.Wheel = &disc;
    // The amounts ride on their arcs (drawn upright as the wheel turns).
    for (const Arc& arc : kArcs) {
        // Angles run clockwise from the top, so x takes the sine and y the cosine. The first arc
        // has its middle at 52 degrees, and radius 165 puts its label near (130, 102).
        const float mid = (arc.from + arc.to) / 2 * 3.14159265f / 180;
        // Only the 14-degree arc is under 20; its label moves out to radius 207, where the arc is
        // wider, and drops to size 24 to fit.
        const float r = arc.to - arc.from < 20 ? 207.0f : 165.0f;
        GameObject& label = Centered("Prize" + std::to_string(arc.prize), disc.transform(),
                                     {r * std::sin(mid), r * std::cos(mid)}, {120, 50});
        // The amount is read from the table the wheel pays from, so the label follows any change
        // to it.
        AddLabel(label, std::to_string(reef::WheelController::rewardArray[static_cast<size_t>(arc.prize)]),
                 arc.to - arc.from < 20 ? 24 : 40, Color::White(), 3);
    }
    GameObject& hub = Centered("Hub", content, kWheelAt, {116, 116});
    AddImage(hub, "wheel_hub");
    GameObject& pointer = Centered("Pointer", content, {kWheelAt.x, kWheelAt.y + kWheelSize / 2 + 8}, {80, 100});
    AddImage(pointer, "wheel_pointer");

    GameObject& hint = Centered("Hint", content, {300, 250}, {440, 120});
    engine::Text& hintText =
        AddLocalizedLabel(hint, "Spin, then stop it on a big prize!", "Quay rồi dừng ở phần thưởng lớn!", 32, kBodyText, 2);
    // The sentence is too long for one line of a 440-wide box, so the wrapping AddLabel turned off
    // is turned on again.
    hintText.SetWrap(true);

    engine::Text* caption = nullptr;
    wheel.SpinButton = &WideButton(content, "Spin", "button_wide_green", {300, -80}, "Spin", "Quay",
                                   On(ref, &reef::WheelController::OnBtnSpin), &caption);
    wheel.SpinText = caption;
    // Lies exactly over the spin button and calls the same handler; WheelController shows one of
    // the two at a time and tells the presses apart by isCanWatchAd.
    wheel.PlayMoreButton = &WideButton(content, "PlayMore", "button_wide_orange", {300, -80}, "Spin again", "Quay thêm",
                                       On(ref, &reef::WheelController::OnBtnSpin));
    AdTag(*wheel.PlayMoreButton);
    wheel.PlayMoreButton->gameObject().SetActive(false);
    wheel.ExitButton = &ExitButton(root, On(ref, &reef::WheelController::OnEndBonus));

    GameObject& target = Centered("PrizeTarget", content, {300, 150}, {10, 10});
    wheel.PrizeTarget = &target;
    // The prize hangs under the content and not under the disc, so it does not turn with it.
    // WheelController::Start records this place as the point each reveal starts from.
    GameObject& prize = Centered("Prize", content, kWheelAt, {300, 240});
    wheel.PrizeImage = &AddImage(prize, "prize_coins_big");
    GameObject& amount = Centered("Amount", prize.transform(), {0, -120}, {280, 80});
    wheel.PrizeText = &AddLabel(amount, "", 64, kGoldText, 4);
    // One sprite is added for each entry of rewardArray, in its order, because the wheel uses one
    // index for both. Amounts from 300 up get the big coins: index 3 (200) is small, index 4 (300)
    // is big.
    for (int gold : reef::WheelController::rewardArray)
        wheel.PrizeSprites.push_back(SpriteNamed(gold >= 300 ? "prize_coins_big" : "prize_coins_small"));
    prize.SetActive(false);
    return &root;
}

// ---- the golden time ---------------------------------------------------------------------------

GameObject* BuildGoldenTime(Transform* parent) {
    engine::WakeBatch batch;
    GameObject& root = Stretch("Golden time", *parent);
    auto& golden = root.AddComponent<reef::BonusMarlinManager>();

    GameObject& banner = Centered("Banner", root.transform(), {0, 120}, {1960, 532});
    golden.Banner = &AddImage(banner, "golden_banner");
    // The banner lets presses through, and this screen has no dim or panel, so what lies behind it
    // can still be pressed.
    banner.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    GameObject& title = Centered("Title", banner.transform(), {0, 42}, {1260, 210});
    AddLocalizedLabel(title, "GOLDEN TIME!", "GIỜ VÀNG!", 168, kGoldText, 10);
    GameObject& subtitle = Centered("Subtitle", banner.transform(), {0, -150}, {1260, 98});
    AddLocalizedLabel(subtitle, "Double gold for 20 seconds", "Nhân đôi vàng trong 20 giây", 72, Color::White(), 6);

    GameObject& panel = Centered("CountDownPanel", root.transform(), {0, -160}, {380, 130});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    // The panel starts fully transparent and at 0.3 of its size; the manager receives both the
    // object and its group, the two things needed to bring it in.
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    panel.transform().SetLocalScale({0.3f, 0.3f, 1});
    golden.CountDownPanel = &panel;
    golden.CountDownGroup = &group;
    GameObject& rays = Centered("Rays", panel.transform(), {-140, 4}, {260, 260});
    AddImage(rays, "golden_rays");
    rays.AddComponent<reef::DiscountRotate>();
    GameObject& plate = Centered("Plate", panel.transform(), {0, 0}, {380, 130});
    AddImage(plate, "golden_clock_panel");
    // Same centre as the rays, so the "x2" sits in the middle of them.
    GameObject& badge = Centered("Double", panel.transform(), {-140, 4}, {90, 70});
    AddLabel(badge, "x2", 44, Color::White(), 4);

    auto& count = panel.AddComponent<reef::CountDownManager>();
    // The counter sits on the panel but is given the root, which is the whole golden-time screen.
    count.GoldenTimeObject = &root;
    const float digitsX = 50;
    // Each character has a slot of its own at a fixed place, so a change of digit does not shift
    // its neighbours. With the offset of 50 the slots lie at x = -30, 28, 68 and 108, and together
    // they first read 00:20, the 20 seconds the subtitle names.
    auto digit = [&](const char* name, float x, const char* text, float width) -> engine::Text& {
        GameObject& slot = Centered(name, panel.transform(), {digitsX + x, 2}, {width, 90});
        return AddLabel(slot, text, 64, kGoldText, 5);
    };
    count.MinuteText = &digit("Minutes", -80, "00", 90);
    count.ColonText = &digit("Colon", -22, ":", 30);
    count.FirstDigit = &digit("Digit1", 18, "2", 45);
    count.SecondDigit = &digit("Digit2", 58, "0", 45);
    golden.CountDown = &count;
    return &root;
}

/// Opens one bonus round once the controller has initialised, and plays it as a hand would.
class BonusShowcase : public engine::Component {
public:
    enum class Round { Treasure, Wheel, Golden };
    Round round = Round::Treasure;

    // Waits frame by frame until the controller is there and initialised, opens the round once,
    // and from the next frame on looks for the screen and presses its buttons. The golden time has
    // neither component tested below, so it is only opened.
    void Update() override {
        reef::MainManager* main = reef::ServiceManager::ServiceAvailable<reef::MainManager>()
                                      ? reef::ServiceManager::GetService<reef::MainManager>()
                                      : nullptr;
        if (!main || !main->IsInitialised()) return;
        // Unscaled time, because the wheel pauses the game on each frame it turns and the
        // timetable must go on.
        const float now = engine::Time::unscaledTime();
        if (!m_opened) {
            m_opened = true;
            m_start = now;
            // The treasure and wheel rounds are given a count of one before their screen is
            // requested; the golden time is requested directly.
            if (round == Round::Treasure) {
                main->UpdateMermaidCount(1);
                main->OnBonusMermaidUI();
            } else if (round == Round::Wheel) {
                main->UpdateSharkCount(1);
                main->OnBonusSharkUI();
            } else {
                main->OnBonusMarlinUI();
            }
            return;
        }
        GameObject* screen = main->gameBonusObject.Get();
        if (!screen) return;
        const float t = now - m_start;
        if (auto* pick = screen->GetComponent<reef::BonusMermaidManager>()) {
            engine::Button* best = pick->Chests[static_cast<size_t>(pick->bestTreasureIndex)].Get();
            // The step counter allows one press only; until the chest can be pressed, the test is
            // simply repeated on the next frame.
            if (m_step == 0 && best && best->IsInteractable()) {
                ++m_step;
                best->Click();
            }
        } else if (auto* wheel = screen->GetComponent<reef::WheelController>()) {
            engine::Button* spin = wheel->SpinButton.Get();
            if (m_step == 0 && t >= 0.5f && spin && spin->IsInteractable()) {
                ++m_step;
                spin->Click();
            } else if (m_step == 1 && t >= 2.6f && spin && spin->IsInteractable()) {
                ++m_step;
                spin->Click();
            }
        }
    }

private:
    bool m_opened = false;
    float m_start = 0;
    int m_step = 0;
};

}  // namespace

// Each scene's callback keeps its own copy of buildGame, since it runs after this function has
// returned. The round is copied under its own name because a structured binding cannot be captured
// directly in C++17.
void RegisterBonusShowcases(std::function<void(engine::Scene&)> buildGame) {
    const std::pair<const char*, BonusShowcase::Round> showcases[] = {
        {"Scenes/Showcase/TreasurePick", BonusShowcase::Round::Treasure},
        {"Scenes/Showcase/LuckyWheel", BonusShowcase::Round::Wheel},
        {"Scenes/Showcase/GoldenTime", BonusShowcase::Round::Golden},
    };
    for (const auto& [path, round] : showcases)
        engine::Engine::RegisterScene(path, [buildGame, round = round](engine::Scene& scene) {
            buildGame(scene);
            GameObject::Create("BonusShowcase")->AddComponent<BonusShowcase>().round = round;
        });
}

// Passes the builder functions themselves, so no screen is built here. Each name must be the one
// under which the screen is later requested.
void SetUpBonusRounds(reef::MainManager& main) {
    engine::Engine::RegisterTemplate(kBonusMermaidTemplate, BuildTreasurePick);
    engine::Engine::RegisterTemplate(kBonusSharkTemplate, BuildLuckyWheel);
    engine::Engine::RegisterTemplate(kBonusMarlinTemplate, BuildGoldenTime);
    // The banner's words are labels over one piece of art, the same in both languages.
    main.GoldenTimeSprites = {SpriteNamed("golden_banner"), SpriteNamed("golden_banner")};
}

}  // namespace scenes
