/*
 * Builds the contents of the shop and mission panels plus the reward display, and attaches the
 * components that run them. BuildShopAndMissions is the entry point: it creates the items tab,
 * then has one builder fill each part and collects the resulting managers. Each builder creates
 * the elements and stores pointers to them in its manager's fields, so from then on the manager
 * changes texts, pictures and visibility. Input travels the other way, through click handlers that
 * hold a Ref to the manager and do nothing once it is gone.
 */
#include "scenes/ShopMissionsSceneSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/MissionManager.h"
#include "progression/TaskManager.h"
#include "rewards/ShopController.h"
#include "rewards/ShopItemManager.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"

#include <functional>
#include <string>
#include <vector>

namespace reef {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;

// The same five values are defined for the menu in scenes/MenuWidgets.h; a palette change has to
// be made in both places.
constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kGoldText = Color::Hex(0xffe27a);
constexpr Color kShellText = Color::Hex(0xc9f6ff);
constexpr Color kTitleText = Color::Hex(0xfff6dc);
constexpr Color kBodyText = Color::Hex(0xe6f7ff);

// Gives null for a null name or when there is no render system, so a picture can be created
// without a sprite and the scene can be assembled without rendering.
const engine::Sprite* Art(const char* name) {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render && name ? render->sprites().Load(name) : nullptr;
}

GameObject& Ui(const std::string& name, Transform& parent, Vector2 anchor, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    engine::RectTransform& rt = *engine::RectTransform::Of(*go);
    // Both anchors share one point, so the element keeps its size when the parent changes, and the
    // position is that of its centre relative to the point.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return *go;
}

GameObject& Centre(const std::string& name, Transform& parent, Vector2 at, Vector2 size) {
    return Ui(name, parent, {0.5f, 0.5f}, at, size);
}

engine::Image& Picture(GameObject& go, const char* sprite, bool catchesPointer = false) {
    engine::Image& image = go.AddComponent<engine::Image>();
    image.SetSprite(Art(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

engine::Text& Label(GameObject& go, const std::string& text, float size, Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::Text& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(alignment);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    t.SetOutline(3, kInk);
    return t;
}

engine::Text& Localized(GameObject& go, const char* english, const char* vietnamese, float size, Color color) {
    // The text is right for the current language at once; Localize receives the label and both
    // versions for later changes.
    engine::Text& text = Label(go, GameVariables::Pick(english, vietnamese), size, color);
    Localize& localize = go.AddComponent<Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
    return text;
}

// A pressScale of 1 gives no shrink, for buttons whose press effect is handled elsewhere.
engine::Button& Press(GameObject& go, std::function<void()> onClick, float pressScale = 0.93f) {
    engine::Button& button = go.AddComponent<engine::Button>();
    button.SetPressScale(pressScale);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

/// A tab caption's press effect: larger while the pointer holds it.
class TabPress : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerExitHandler {
public:
    Ref<ShopController> shop;
    // 0 for the weapons tab and 1 for the items tab, the same order in which the captions are
    // added to TabCaptions.
    int button = 0;
    void OnPointerDown(engine::PointerEventData&) override {
        if (ShopController* s = shop.Get()) s->OnPointDown(button);
    }
    // Release and leaving both end in the controller's OnPointerExit, so a caption does not stay
    // enlarged when the pointer slides off before letting go.
    void OnPointerUp(engine::PointerEventData&) override {
        if (ShopController* s = shop.Get()) s->OnPointerExit(button);
    }
    // No earlier press is checked for, so simply passing over a tab also reaches the controller.
    void OnPointerExit(engine::PointerEventData&) override {
        if (ShopController* s = shop.Get()) s->OnPointerExit(button);
    }
};

// ---- the shop --------------------------------------------------------------------------------

/// The content area is 1020 x 590 design pixels; the tab strip and the counters share its top.
constexpr float kTopRowY = -44;
// Applied to the strip's transform, so its children shrink too: the 640x96 strip is drawn about
// 512x77.
constexpr float kTabScale = 0.8f;
constexpr float kCounterScale = 0.72f;

// weaponPanel may be null; the controller is then given null and the step that moves the upgrade
// screen is skipped.
ShopController& BuildTabs(GameObject& shopPanel, Transform& content, GameObject* weaponPanel, GameObject& itemsPanel) {
    ShopController& shop = shopPanel.AddComponent<ShopController>();
    // Drawn 512 wide around x = -244, the strip covers -500 to 12, which leaves the right half of
    // the row for the counters.
    GameObject& strip = Ui("Tabs", content, {0.5f, 1}, {-244, kTopRowY}, {640, 96});
    strip.transform().SetLocalScale({kTabScale, kTabScale, 1});
    shop.TabImage = &Picture(strip, "shop_tabs_weapons");
    // Slot 0 is left empty, so the weapons picture is at 1 and the items picture at 2, one higher
    // than the tab button numbers.
    shop.TabSprites = {nullptr, Art("shop_tabs_weapons"), Art("shop_tabs_items")};
    shop.WeaponsPanel = weaponPanel;
    shop.ItemsPanel = &itemsPanel;
    const char* english[] = {"Weapons", "Items"};
    const char* vietnamese[] = {"Vũ khí", "Vật phẩm"};
    Ref<ShopController> ref(&shop);
    for (int i = 0; i < 2; ++i) {
        // The two hit areas span -310 to -10 and 10 to 310 inside the strip, so they never
        // overlap.
        GameObject& tab = Ui(i == 0 ? "WeaponTabButton" : "ItemsTabButton", strip.transform(), {0.5f, 0.5f},
                             {i == 0 ? -160.f : 160.f, 6}, {300, 84});
        engine::Image& hit = Picture(tab, nullptr, true);
        // Zero alpha hides this picture, which has no sprite and exists just to catch the pointer
        // over the part of the strip drawn as a tab.
        hit.SetColor({1, 1, 1, 0});
        // The index is captured by value because the loop variable is gone by the time of a click.
        // The press scale is 1 since TabPress supplies the effect.
        Press(tab, [ref, i] {
            if (ShopController* s = ref.Get()) (i == 0 ? s->OnBtnWeaponTab() : s->OnBtnItemsTab());
        }, 1.0f);
        TabPress& press = tab.AddComponent<TabPress>();
        press.shop = ref;
        press.button = i;
        GameObject& caption = Centre("Caption", tab.transform(), {0, 0}, {300, 84});
        caption.transform().SetLocalScale({0.8f, 0.8f, 1});
        // The font size is the controller's own constant; the caption is made smaller through its
        // transform, so the two do not conflict.
        engine::Text& text = Localized(caption, english[i], vietnamese[i], ShopController::kFontSize, kTitleText);
        shop.TabCaptions.push_back(&text);
    }
    // The counters move up beside the strip.
    const float counterX[] = {150, 390};
    int n = 0;
    // The counters are looked up by name, so they must already be in the content. A missing one is
    // skipped without using up a place: with no Gold, Shells moves to x = 150.
    for (const char* name : {"Gold", "Shells"}) {
        Transform* counter = content.Find(name);
        if (!counter) continue;
        if (auto* rt = engine::RectTransform::Of(counter->gameObject())) rt->SetAnchoredPosition({counterX[n], kTopRowY});
        counter->SetLocalScale({kCounterScale, kCounterScale, 1});
        ++n;
    }
    // The move is relative to the panel's present position, so running this twice on one panel
    // would lower it by 24 instead of 12.
    if (weaponPanel) {
        // The upgrade screen sits under the strip.
        if (auto* rt = engine::RectTransform::Of(*weaponPanel)) rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2{0, -12});
        weaponPanel->transform().SetLocalScale({0.92f, 0.92f, 1});
    }
    return shop;
}

ShopItemManager& BuildItemsTab(GameObject& itemsPanel) {
    ShopItemManager& shop = itemsPanel.AddComponent<ShopItemManager>();
    Transform& root = itemsPanel.transform();
    Ref<ShopItemManager> ref(&shop);

    // Four cards across the top.
    const char* pictures[] = {"bomb", "bait", "shock_gun", "coin_regen"};
    const char* names[][2] = {{"Bomb", "Bom"}, {"Bait", "Mồi câu"}, {"Shock", "Chích điện"}, {"Coin limit", "Giới hạn xu"}};
    // The picture and name arrays have four entries, so kEntries must not go above four without
    // extending them. Card centres fall at x = -360, -120, 120 and 360, with 20 between the 220
    // wide cards before scaling.
    for (int i = 0; i < ShopItemManager::kEntries; ++i) {
        GameObject& card = Centre(std::to_string(i), root, {-360.f + 240.f * static_cast<float>(i), 100}, {220, 250});
        card.transform().SetLocalScale({0.94f, 0.94f, 1});
        Picture(card, "shop_card", true);
        Press(card, [ref, i] {
            if (ShopItemManager* s = ref.Get()) s->OnBtnSelect(i);
        });
        GameObject& frame = Centre("Selected", card.transform(), {0, 0}, {220, 250});
        Picture(frame, "shop_card_selected");
        frame.SetActive(false);
        // SelectFrames, CardTexts, TutorialPointers and ItemSprites each gain one entry per pass,
        // so index i means the same card in each of them and in OnBtnSelect.
        shop.SelectFrames.push_back(&frame);
        GameObject& picture = Centre("Picture", card.transform(), {0, 40}, {120, 120});
        Picture(picture, pictures[i]);
        GameObject& name = Centre("Name", card.transform(), {0, -40}, {200, 40});
        Localized(name, names[i][0], names[i][1], 28, kBodyText);
        GameObject& count = Centre("Count", card.transform(), {0, -80}, {150, 36});
        shop.CardTexts.push_back(&Label(count, "", 30, kGoldText));
        GameObject& pointer = Centre("TutorialPointer", card.transform(), {70, 90}, {60, 60});
        Picture(pointer, "button_next").SetColor({1, 1, 1, 0.9f});
        // Starts hidden like the selection frame; the manager holds the pointer to show it.
        pointer.SetActive(false);
        shop.TutorialPointers.push_back(&pointer);
        shop.ItemSprites.push_back(Art(pictures[i]));
    }

    // The chosen entry: its picture in a socket, its count or limits, and the two buttons.
    GameObject& glow = Centre("Glow", root, {-370, -160}, {220, 220});
    // Created before ItemImage at the same spot, so that the glow lies behind the picture.
    Picture(glow, "level_up_burst").SetColor({1, 1, 1, 0.4f});
    GameObject& image = Centre("ItemImage", root, {-370, -160}, {96, 96});
    // Begins with the bomb, the picture of card 0.
    shop.ItemImage = &Picture(image, "bomb");
    GameObject& count = Centre("CountText", root, {-80, -150}, {400, 50});
    shop.CountText = &Label(count, "", 34, kBodyText);
    // The two limit lines sit 26 above and 26 below the centre of CountText and overlap it, so
    // either the count or the limits should hold text at one time. They begin empty.
    GameObject& current = Centre("CurrentLimitText", root, {-80, -124}, {400, 46});
    shop.CurrentLimitText = &Label(current, "", 32, kBodyText);
    GameObject& next = Centre("NextLimitText", root, {-80, -176}, {400, 46});
    shop.NextLimitText = &Label(next, "", 32, kGoldText);

    GameObject& buy = Centre("BuyButton", root, {300, -100}, {300, 100});
    engine::Image& buyArt = Picture(buy, "button_wide_green", true);
    (void)buyArt;
    shop.BuyButton = &Press(buy, [ref] {
        if (ShopItemManager* s = ref.Get()) s->OnBtnBuy();
    });
    // The green picture comes first, matching the one the button is created with, and the gray one
    // second.
    shop.BuySprites = {Art("button_wide_green"), Art("button_wide_gray")};
    GameObject& shell = Centre("ShellIcon", buy.transform(), {-96, 6}, {56, 56});
    Picture(shell, "shell_icon");
    GameObject& price = Centre("PriceText", buy.transform(), {30, 6}, {200, 70});
    shop.PriceText = &Label(price, "", 38, Color::White());

    GameObject& ad = Centre("FreeButton", root, {300, -215}, {300, 100});
    Picture(ad, "button_wide_orange", true);
    Press(ad, [ref] {
        if (ShopItemManager* s = ref.Get()) s->OnBtnFreeAd();
    });
    GameObject& video = Centre("VideoIcon", ad.transform(), {-100, 6}, {60, 60});
    Picture(video, "icon_video");
    GameObject& free = Centre("FreeCaption", ad.transform(), {30, 6}, {200, 70});
    Localized(free, "Free", "Miễn phí", 38, Color::White());
    shop.FreeCaption = &free;
    // The gold amount and its icon occupy the same area as the Free caption, so showing both sets
    // together would overlap them.
    GameObject& gold = Centre("GoldCaption", ad.transform(), {44, 6}, {140, 70});
    Label(gold, "+100", 38, kGoldText);
    shop.GoldCaption = &gold;
    GameObject& goldIcon = Centre("GoldIcon", ad.transform(), {-40, 6}, {52, 52});
    Picture(goldIcon, "coin_0");
    shop.GoldIcon = &goldIcon;
    // The button opens in its Free form; the manager has pointers to the three parts to switch
    // between the two.
    gold.SetActive(false);
    goldIcon.SetActive(false);
    return shop;
}

// ---- the missions panel ------------------------------------------------------------------------

GameObject* BuildMissionRow(Transform* parent) {
    // The parent is dereferenced, so it must not be null. Each row is made at the same place, 30
    // to 180 below the parent's top edge, so spacing out several rows is left to whoever creates
    // them.
    GameObject& row = Ui("MissionRow", *parent, {0.5f, 1}, {0, -105}, {880, 150});
    Picture(row, "mission_row");
    Mission& mission = row.AddComponent<Mission>();
    GameObject& picture = Centre("Picture", row.transform(), {-364, 11}, {84, 84});
    // The picture has no sprite and the two texts are empty at first; the Mission component keeps
    // pointers to them so a row can be filled in afterwards.
    mission.Picture = &Picture(picture, nullptr);
    // Left aligned from x = -290, which leaves 32 between the text and the picture ending at -322.
    GameObject& label = Ui("Label", row.transform(), {0.5f, 0.5f}, {-90, 10}, {400, 70});
    mission.Label = &Label(label, "", 44, Color::White(), engine::TextAnchor::MiddleLeft);
    GameObject& progress = Centre("Progress", row.transform(), {270, 10}, {260, 70});
    mission.Progress = &Label(progress, "", 42, kGoldText);
    return &row;
}

/// A reward part: an icon and its amount.
GameObject& RewardPart(Transform& parent, const std::string& name, const char* icon, Vector2 at, Color color,
                       engine::Text** amount, const std::string& text = "0") {
    // Icon and amount share one parent, so hiding the returned object hides both. The text
    // component is handed back through amount, which must point to a valid variable.
    GameObject& part = Centre(name, parent, at, {260, 90});
    GameObject& picture = Centre("Icon", part.transform(), {-70, 0}, {76, 76});
    Picture(picture, icon);
    GameObject& value = Centre("Amount", part.transform(), {40, 0}, {160, 80});
    *amount = &Label(value, text, 48, color, engine::TextAnchor::MiddleLeft);
    return part;
}

MissionManager& BuildMissions(GameObject& missionPanel, Transform& content) {
    // Registered before the manager is given the template's name, so the name can be resolved
    // whenever rows are first needed.
    engine::Engine::RegisterTemplate(kMissionRowTemplate, BuildMissionRow);
    MissionManager& missions = missionPanel.AddComponent<MissionManager>();
    missions.RowParent = &content.gameObject();
    missions.RowTemplate = kMissionRowTemplate;
    // The order fixes the indices: fish 0 to 12 take slots 0 to 12, then bomb is 13, bait 14,
    // shock_gun 15, laser_gun 16, coin_0 17 and shell_icon 18. A null from Art is still added, so
    // a missing picture does not shift the ones after it.
    for (int id = 0; id <= 12; ++id) missions.GameSprites.push_back(Art(("fish_" + std::to_string(id) + "_swim_0").c_str()));
    for (const char* name : {"bomb", "bait", "shock_gun", "laser_gun", "coin_0", "shell_icon"})
        missions.GameSprites.push_back(Art(name));

    GameObject& caption = Centre("RewardCaption", content, {-300, -200}, {300, 70});
    Localized(caption, "Reward:", "Phần thưởng:", 42, kTitleText);
    // Filled in by the RewardPart calls below, so they can be copied to the manager only after
    // those calls.
    engine::Text* gold = nullptr;
    engine::Text* shells = nullptr;
    missions.GoldPanel = &RewardPart(content, "GoldReward", "coin_0", {20, -200}, kGoldText, &gold);
    missions.ShellPanel = &RewardPart(content, "ShellReward", "shell_icon", {300, -200}, kShellText, &shells);
    missions.GoldText = gold;
    missions.ShellText = shells;
    return missions;
}

/// The reward display over every panel: a dimming backdrop and a panel with the pair's gold and
/// shells, both faded in and out by the task list.
TaskManager& BuildTaskList(Transform& hudCanvas) {
    // The manager has its own object outside the canvas, so hiding the backdrop or the panel does
    // not switch it off.
    TaskManager& tasks = GameObject::Create("TaskManager")->AddComponent<TaskManager>();
    GameObject& backdrop = *GameObject::CreateWith<engine::RectTransform>("TaskRewardBackdrop", &hudCanvas);
    engine::RectTransform& stretch = *engine::RectTransform::Of(backdrop);
    // Anchors at opposite corners with a zero size delta make the backdrop cover the whole canvas
    // at any resolution.
    stretch.SetAnchors({0, 0}, {1, 1});
    stretch.SetSizeDelta({0, 0});
    // Catches the pointer so that, while the reward is up, clicks do not fall through to the
    // panels beneath.
    Picture(backdrop, "shadow", true);
    engine::CanvasGroup& backGroup = backdrop.AddComponent<engine::CanvasGroup>();
    // Zero alpha is the starting point for the fade. The object is also inactive, as a transparent
    // backdrop would otherwise still catch clicks.
    backGroup.SetAlpha(0);
    backdrop.SetActive(false);
    tasks.RewardBackdrop = &backGroup;

    // Created after the backdrop under the same parent, so that it lies on top of it and is not
    // dimmed.
    GameObject& panel = Centre("TaskRewardPanel", hudCanvas, {0, 0}, {760, 480});
    Picture(panel, "panel_small", true);
    engine::CanvasGroup& panelGroup = panel.AddComponent<engine::CanvasGroup>();
    panelGroup.SetAlpha(0);
    panel.SetActive(false);
    tasks.RewardPanel = &panelGroup;
    GameObject& title = Centre("Title", panel.transform(), {0, 191}, {440, 70});
    Localized(title, "Missions complete!", "Hoàn thành nhiệm vụ!", 40, kTitleText);
    GameObject& body = Centre("Body", panel.transform(), {0, 80}, {640, 60});
    Localized(body, "Your reward", "Phần thưởng của bạn", 38, kBodyText);
    engine::Text* gold = nullptr;
    engine::Text* shells = nullptr;
    // Passes "x 0" where the missions panel uses the default "0", because amounts are shown with a
    // leading x here.
    tasks.GoldRewardPanel = &RewardPart(panel.transform(), "Gold", "coin_0", {-150, -40}, kGoldText, &gold, "x 0");
    tasks.ShellRewardPanel = &RewardPart(panel.transform(), "Shells", "shell_icon", {170, -40}, kShellText, &shells, "x 0");
    tasks.GoldRewardText = gold;
    tasks.ShellRewardText = shells;
    // Its x of 10 is the midpoint of the two reward parts at -150 and 170; if they move, this has
    // to move with them.
    tasks.MiddleMarker = &Centre("Middle", panel.transform(), {10, -40}, {10, 10});
    return tasks;
}

}  // namespace

// Meant to run once for a set of panels, since each call adds new components and children to them.
// The returned struct points at components that belong to the scene's objects, so it must not
// outlive them.
ShopMissionsScene BuildShopAndMissions(Transform& hudCanvas, GameObject& shopPanel, Transform& shopContent,
                                       GameObject* weaponPanel, GameObject& missionPanel, Transform& missionContent) {
    ShopMissionsScene made;
    // Made first because BuildTabs stores a pointer to it, and left inactive so that the shop
    // opens on the weapons tab, in line with the strip's first picture.
    GameObject& itemsPanel = Ui("ItemsTab", shopContent, {0.5f, 0.5f}, {0, -30}, {1000, 520});
    itemsPanel.SetActive(false);
    made.items = &BuildItemsTab(itemsPanel);
    made.shop = &BuildTabs(shopPanel, shopContent, weaponPanel, itemsPanel);
    made.missions = &BuildMissions(missionPanel, missionContent);
    // Built last, after the shop and missions contents, so that the reward display is added to the
    // canvas on top of what is already there.
    made.tasks = &BuildTaskList(hudCanvas);
    return made;
}

}  // namespace reef
