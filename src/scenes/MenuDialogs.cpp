/*
 * Builds the menu's collection, gift and online gift panels as object trees under a given root,
 * and stores pointers to their parts in the components that run them. The builders only lay things
 * out: they create each panel hidden, add its manager to a separate controller object, fill the
 * manager's fields and bind button clicks to its methods. What shows when is then left to the
 * managers and the menu, which switch the prepared groups on and off. Order matters, since the
 * fields are set after AddComponent and several lists are filled by position, in kind or gift
 * order. The online gift dialog is shared with the game scene, and the swimming fish are
 * independent of all of this.
 */
#include "scenes/MenuDialogs.h"

#include "scenes/FishGuidePanel.h"
#include "scenes/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "fish/FishCollection.h"
#include "rewards/GiftManager.h"
#include "rewards/OnlineGiftManager.h"
#include "rewards/RedDotBlink.h"
#include "rewards/RedDotChannel.h"
#include "shell/GameVariables.h"
#include "shell/MenuManager.h"

#include <fmt/format.h>

#include "engine/render/Sprite.h"

#include <algorithm>
#include <array>
#include <string>

namespace scenes::menu {

// The index is the fish kind, the same number that goes into the sprite names fish_N_swim_0, so
// kind 10 is the Angelfish and shows fish_10_swim_0. Reordering the rows would put names under the
// wrong pictures. A kind added to FISH_KIND_COUNT without a row here would compile and leave null
// names.
const std::array<FishName, reef::GameVariables::FISH_KIND_COUNT>& FishNames() {
    static constexpr std::array<FishName, reef::GameVariables::FISH_KIND_COUNT> kFishNames{{
        {"Lemon Fish", "Cá Chanh"},     {"Clownfish", "Cá Hề"},         {"Blue Tang", "Cá Đuôi Gai"},
        {"Lionfish", "Cá Sư Tử"},       {"Manta Ray", "Cá Đuối"},       {"Basslet", "Cá Vược Tím"},
        {"Sprat", "Cá Trích"},          {"Octopus", "Bạch Tuộc"},       {"Pufferfish", "Cá Nóc"},
        {"Shark", "Cá Mập"},            {"Angelfish", "Cá Thần Tiên"},  {"Sea Turtle", "Rùa Biển"},
        {"Mermaid", "Nàng Tiên Cá"},    {"Marlin", "Cá Kiếm"},
    }};
    return kFishNames;
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using reef::MenuManager;

// Turns a MenuManager method into a click handler. The handler keeps a Ref and looks the menu up
// at the moment of the click, so a click that arrives once the menu is gone does nothing instead
// of calling through a dangling pointer.
std::function<void()> Call(Ref<MenuManager> menu, void (MenuManager::*op)()) {
    return [menu, op] {
        if (MenuManager* m = menu.Get()) (m->*op)();
    };
}


// Fills the panel in one pass over the fish kinds, one card per kind, then lays the guide over it.
// The panel is left hidden with the menu's ScoreUI pointing at it, and the menu's own methods open
// and close it from there.
GameObject& CollectionPanel(MenuManager& menu, Transform& root, Ref<MenuManager> m) {
    GameObject& panel = Stretch("ScoreUI", root);
    AddImage(Stretch("Dim", panel.transform()), "shadow", true);
    PanelParts frame = FramedPanel(panel.transform(), "Panel", true, "Fish Collection", "Bộ Sưu Tập Cá",
                                   Call(m, &MenuManager::OnBtnExit));
    auto& collection = panel.AddComponent<reef::FishCollection>();
    // Seven columns, two rows: small fish first, the bonus fish last.
    constexpr float kCellW = 142, kCellH = 270;
    // The order of this loop is a contract: each pass appends one count label, so entry k of
    // TextCollection belongs to kind k. Skipping a kind would shift the counts of all the kinds
    // after it.
    for (int kind = 0; kind < reef::GameVariables::FISH_KIND_COUNT; ++kind) {
        const int col = kind % 7, row = kind / 7;
        // Column 3 is the centre, so x runs from -426 to 426 in steps of 142. Kind 9, for
        // instance, has column 2 and row 1 and lands at (-142, -150). Cards are 132 wide, which
        // leaves a gap of 10. More than 14 kinds would need a third row, but any row other than 0
        // gets the same y.
        const Vector2 at{(col - 3) * kCellW, row == 0 ? 140.f : -150.f};
        GameObject& cell = Element(fmt::format("Fish{}", kind), *frame.content, {0.5f, 0.5f}, at, {kCellW - 10, kCellH});
        AddImage(cell, "collection_slot");
        // The fish keeps its shape inside a 120 x 110 box.
        const engine::Sprite* sprite = SpriteNamed(fmt::format("fish_{}_swim_0", kind).c_str());
        // The full box is the fallback when the sprite is missing or reports a zero side; the test
        // below also keeps the divisions from running on zero.
        Vector2 size{120, 110};
        if (sprite && sprite->PixelSize().x > 0 && sprite->PixelSize().y > 0) {
            const Vector2 native = sprite->PixelSize();
            // The smaller of the two ratios is the one that fits both sides. A 240 x 100 sprite
            // gives min(0.5, 1.1) = 0.5 and is shown at 120 x 50. Sprites smaller than the box are
            // enlarged by the same rule.
            const float k = std::min(120 / native.x, 110 / native.y);
            size = {native.x * k, native.y * k};
        }
        GameObject& picture = Element("Picture", cell.transform(), {0.5f, 0.5f}, {0, 40}, size);
        picture.AddComponent<engine::Image>().SetSprite(sprite);
        GameObject& name = Element("Name", cell.transform(), {0.5f, 0.5f}, {0, -40}, {kCellW - 14, 40});
        engine::Text& nameText = AddLocalizedLabel(name, FishNames()[kind].english, FishNames()[kind].vietnamese, 21,
                                                   kBodyText, 2);
        nameText.SetWrap(true);
        GameObject& count = Element("Count", cell.transform(), {0.5f, 0.5f}, {0, -95}, {kCellW - 20, 50});
        collection.TextCollection.push_back(&AddLabel(count, "0", 38, kGoldText, 3));
    }
    // The guide lies over the collection and closes back to it.
    GameObject& guide = scenes::BuildFishGuidePanel(panel.transform());
    // The click handler outlives this function and may outlive the guide, so it holds a Ref and
    // checks it rather than keeping the plain reference.
    Ref<GameObject> guideRef(&guide);
    WideButton(frame.root->transform(), "GuideButton", "button_wide_blue", {0, -372}, {320, 96}, "Fish Guide",
               "Cẩm Nang Cá", 34, [guideRef] {
                   if (GameObject* g = guideRef.Get()) g->SetActive(true);
               });
    // The guide has to be the last child of the panel to lie above the frame, whose own children
    // include the button that opens it.
    guide.transform().SetAsLastSibling();
    panel.SetActive(false);
    menu.ScoreUI = &panel;
    return panel;
}


// The same late lookup as Call, for a component of any type: the method runs only if the component
// still exists when the click comes.
template <class C>
std::function<void()> On(Ref<C> component, void (C::*op)()) {
    return [component, op] {
        if (C* c = component.Get()) (c->*op)();
    };
}

// A parent with no picture of its own, used to switch a whole dialog state with one SetActive. It
// stretches over its parent, so centre-anchored positions inside it read the same as positions in
// the dialog's content.
GameObject& Group(const char* name, Transform& parent) { return Stretch(name, parent); }

engine::Text& Caption(Transform& parent, const char* name, Vector2 at, Vector2 size, const char* english,
                      const char* vietnamese, float fontSize, Color color = kBodyText) {
    GameObject& go = Element(name, parent, {0.5f, 0.5f}, at, size);
    return AddLocalizedLabel(go, english, vietnamese, fontSize, color, 3);
}

// Lays out both states of the gift dialog, claim and count-down, on top of each other and leaves
// the choice to the GiftManager it adds to the controller. The claim state is the one left active,
// so whoever shows the count-down must also hide the claim parts: both captions sit at (230, 90),
// and the claim button and timer both at (230, -10).
GameObject& GiftDialog(MenuManager& menu, Transform& root, GameObject& controller, Ref<MenuManager> m) {
    auto& gift = controller.AddComponent<reef::GiftManager>();
    Ref<reef::GiftManager> g(&gift);

    // The shadow is a sibling of the dialog, not its parent, so the two have to be shown and
    // hidden separately. It is created first to lie behind the dialog. A click on it calls the
    // same menu method as the frame's close action.
    GameObject& shadow = Stretch("MenuShadow", root);
    AddImage(shadow, "shadow", true);
    AddButton(shadow, Call(m, &MenuManager::OnGiftPanelClick), reef::ButtonUI::Feedback::None);
    shadow.SetActive(false);
    menu.MenuShadow = &shadow;

    PanelParts panel = FramedPanel(root, "GiftDialog", true, "Gift Chest", "Rương Quà", Call(m, &MenuManager::OnGiftPanelClick));
    Transform& content = *panel.content;
    GameObject& chest = Element("GiftImage", content, {0.5f, 0.5f}, {-250, 40}, {280, 240});
    gift.GiftImage = &AddImage(chest, "gift_chest");
    gift.GiftSprites = {SpriteNamed("gift_chest"), SpriteNamed("gift_chest")};

    GameObject& amount = Element("Amount", content, {0.5f, 0.5f}, {230, 170}, {440, 100});
    gift.GiftAmountText = &AddLabel(amount, "", 80, kGoldText, 5);
    // The chain under the chest: each gift's gold, the next one lit.
    for (int i = 0; i < 4; ++i) {
        // The four steps stand at x = -415, -305, -195 and -85. They are 104 wide, which leaves 6
        // between neighbours. ChainTexts receives the labels from left to right, so its index is
        // the place in the chain.
        GameObject& step = Element(fmt::format("Chain{}", i), content, {0.5f, 0.5f}, {-415 + i * 110.f, -200}, {104, 52});
        AddImage(step, "loading_bar_frame");
        GameObject& label = Element("Amount", step.transform(), {0.5f, 0.5f}, {0, 2}, {92, 44});
        gift.ChainTexts.push_back(&AddLabel(label, "", 28, Color::White(), 2));
    }

    // The claim state: the caption, the advertisement button, the promise of a bigger next gift.
    GameObject& claimCaption = Element("ClaimCaption", content, {0.5f, 0.5f}, {230, 90}, {480, 50});
    AddLocalizedLabel(claimCaption, "Watch a video to claim!", "Xem video để nhận quà!", 32, kBodyText, 2);
    gift.ClaimCaption = &claimCaption;
    GameObject& claimGroup = Group("ClaimGroup", content);
    engine::Button& claim = WideButton(claimGroup.transform(), "ClaimButton", "button_wide_orange", {230, -10}, {400, 130},
                                       "Claim", "Nhận", 46, On(g, &reef::GiftManager::OnClickAd));
    gift.ClaimButton = &claim;
    gift.ClaimGroup = &claimGroup;
    GameObject& promotion = Group("PromotionGroup", content);
    Caption(promotion.transform(), "Promotion", {-250, -130}, {420, 50}, "The next gift is bigger!",
            "Quà sau còn lớn hơn!", 30, kGoldText);
    gift.PromotionGroup = &promotion;

    GameObject& smallButton = Element("SmallGiftButton", content, {0.5f, 0.5f}, {230, -170}, {340, 110});
    AddImage(smallButton, "button_wide_blue", true);
    engine::Button& small = AddButton(smallButton, On(g, &reef::GiftManager::OnClickMiniButton));
    GameObject& smallCaption = Element("Caption", smallButton.transform(), {0.5f, 0.5f}, {-60, 6}, {160, 60});
    AddLocalizedLabel(smallCaption, "Take", "Lấy", 36, Color::White());
    GameObject& smallAmount = Element("Amount", smallButton.transform(), {0.5f, 0.5f}, {60, 6}, {160, 60});
    gift.SmallGiftAmountText = &AddLabel(smallAmount, "", 36, kGoldText);
    gift.SmallGiftButton = &small;
    // One alpha on the group fades the button's picture and both of its texts together. It starts
    // at 0, so the small gift is invisible, though its object is active, until the alpha is
    // raised.
    auto& smallGroup = smallButton.AddComponent<engine::CanvasGroup>();
    smallGroup.SetAlpha(0);
    gift.SmallGiftGroup = &smallGroup;

    // The count-down state.
    GameObject& countCaption = Element("CountDownCaption", content, {0.5f, 0.5f}, {230, 90}, {480, 50});
    AddLocalizedLabel(countCaption, "Next chest opens in", "Rương tiếp theo mở sau", 32, kBodyText, 2);
    countCaption.SetActive(false);
    gift.CountDownCaption = &countCaption;
    GameObject& countGroup = Group("CountDownGroup", content);
    GameObject& timer = Element("Timer", countGroup.transform(), {0.5f, 0.5f}, {230, -10}, {400, 120});
    gift.TimerText = &AddLabel(timer, "15:00", 96, Color::White(), 6);
    countGroup.SetActive(false);
    gift.CountDownGroup = &countGroup;

    panel.root->SetActive(false);
    gift.Dialog = panel.root;
    return *panel.root;
}

/// One online gift: its card, picture, amount, the time it needs, and the tick and stamp.
void OnlineGiftCard(reef::OnlineGiftManager& online, Transform& content, int index) {
    // Both tables hold three entries and are read by index without a check, so kGiftCount may not
    // grow past three unless they grow too. The times are label text only: changing one does not
    // change how long a gift takes.
    static constexpr const char* kPictures[] = {"coin_icon", "shell_icon", "bomb"};
    static constexpr const char* kTimes[] = {"05:00", "10:00", "20:00"};
    // Cards are centred on index 1, at x = -300, 0 and 300. The manager's lists of pictures,
    // rewards, stamps and ticks each get one entry per call, so the cards must be made in index
    // order for entry i to mean gift i in all four lists.
    GameObject& card = Element(fmt::format("Gift{}", index + 1), content, {0.5f, 0.5f}, {(index - 1) * 300.f, 120},
                               {230, 250});
    online.GiftPictures.push_back(&AddImage(card, "gift_card"));
    GameObject& picture = Element("Reward", card.transform(), {0.5f, 0.5f}, {0, 30}, {110, 110});
    online.RewardImages.push_back(&AddImage(picture, kPictures[index]));
    GameObject& amount = Element("Amount", card.transform(), {0.5f, 0.5f}, {0, -50}, {200, 50});
    AddLabel(amount, fmt::format("x{}", reef::OnlineGiftManager::kRewards[index]), 40, kGoldText);
    GameObject& time = Element("Time", card.transform(), {0.5f, 0.5f}, {0, -92}, {200, 40});
    AddLabel(time, kTimes[index], 28, kBodyText, 2);
    GameObject& stamp = Element("Stamp", card.transform(), {0.5f, 0.5f}, {0, 20}, {200, 90});
    AddImage(stamp, "stamp_claimed");
    GameObject& stampText = Element("Text", stamp.transform(), {0.5f, 0.5f}, {0, 0}, {170, 60});
    AddLocalizedLabel(stampText, "CLAIMED", "ĐÃ NHẬN", 30, Color::Hex(0xff5a4a), 2);
    stamp.SetActive(false);
    online.Stamps.push_back(&stamp);
    GameObject& tick = Element("Tick", card.transform(), {1, 1}, {-26, -26}, {72, 72});
    AddImage(tick, "tick");
    tick.SetActive(false);
    online.Ticks.push_back(&tick);
}

}  // namespace

// Adds the manager first because the click handlers need a Ref to it, then fills in its fields
// while building. The fields are therefore still empty when the component is added, and it may use
// them only once this function has returned. The controller should be an object that stays active
// while the dialog is hidden.
GameObject& BuildOnlineGiftDialog(Transform& root, GameObject& controller, engine::Button& button) {
    auto& online = controller.AddComponent<reef::OnlineGiftManager>();
    Ref<reef::OnlineGiftManager> o(&online);
    // The listener is added to whatever the button already does, so both callers create the button
    // without an action of its own.
    button.onClick().AddListener(On(o, &reef::OnlineGiftManager::OnOpenOnlineGiftDialog));
    online.OnlineGiftButton = &button.gameObject();

    // Unlike the gift dialog's shadow this one has no button, so a click on it closes nothing; the
    // frame's close action is the way out.
    GameObject& shadow = Stretch("OnlineGiftShadow", root);
    AddImage(shadow, "shadow", true);
    shadow.SetActive(false);
    online.DialogShadow = &shadow;

    PanelParts panel = FramedPanel(root, "OnlineGiftDialog", true, "Online Gift", "Quà Online",
                                   On(o, &reef::OnlineGiftManager::OnCloseDialog));
    Transform& content = *panel.content;
    for (int i = 0; i < reef::OnlineGiftManager::kGiftCount; ++i) OnlineGiftCard(online, content, i);

    GameObject& bar = Element("ProgressBar", content, {0.5f, 0.5f}, {0, -70}, {900, 70});
    AddImage(bar, "loading_bar_frame");
    GameObject* fillObject = GameObject::CreateWith<engine::RectTransform>("Fill", &bar.transform());
    auto& rt = *engine::RectTransform::Of(*fillObject);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot on its left edge the bar starts at -424 and, being 848 wide, ends at 424.
    // That centres it in the 900 wide frame with 26 free at each end.
    rt.SetPivot({0, 0.5f});
    rt.SetSizeDelta({848, 36});
    rt.SetAnchoredPosition({-424, 0});
    engine::Image& fill = AddImage(*fillObject, "loading_bar_fill");
    // Progress is shown by the fill amount and not by resizing: at 0.5 the left 424 units are
    // drawn and the rectangle stays as it is. It starts empty.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::FillOrigin::Left);
    fill.SetFillAmount(0);
    online.ProgressBar = &fill;

    // The claim button, the count-down, the all-claimed line and the offline text share the strip
    // around y = -180 to -190 and would overlap. Only the count-down is left active here, so a
    // change of state has to hide one before or as it shows another. The reset row below them is
    // outside this exchange and stays active.
    GameObject& claimGroup = Group("ClaimGroup", content);
    online.ClaimButton = &WideButton(claimGroup.transform(), "ClaimButton", "button_wide_green", {0, -190}, {380, 120},
                                     "Claim", "Nhận", 46, On(o, &reef::OnlineGiftManager::OnClickClaimButton));
    claimGroup.SetActive(false);
    online.ClaimGroup = &claimGroup;

    GameObject& countGroup = Group("CountDownGroup", content);
    Caption(countGroup.transform(), "Caption", {-140, -180}, {420, 50}, "Next gift in", "Quà tiếp theo sau", 36);
    GameObject& countText = Element("Time", countGroup.transform(), {0.5f, 0.5f}, {190, -180}, {200, 70});
    online.CountDownText = &AddLabel(countText, "05:00", 56, Color::White(), 4);
    online.CountDownGroup = &countGroup;

    GameObject& allGroup = Group("AllClaimedGroup", content);
    Caption(allGroup.transform(), "Caption", {-130, -180}, {520, 50}, "All claimed! New gifts in",
            "Đã nhận hết! Quà mới sau", 34, kGoldText);
    GameObject& allText = Element("Time", allGroup.transform(), {0.5f, 0.5f}, {230, -180}, {240, 70});
    online.AllClaimedText = &AddLabel(allText, "", 48, Color::White(), 4);
    allGroup.SetActive(false);
    online.AllClaimedGroup = &allGroup;

    GameObject& resetRow = Group("NextReset", content);
    Caption(resetRow.transform(), "Caption", {-80, -262}, {400, 40}, "Gifts reset in", "Quà làm mới sau", 26);
    GameObject& resetText = Element("Time", resetRow.transform(), {0.5f, 0.5f}, {150, -262}, {200, 40});
    online.NextResetText = &AddLabel(resetText, "", 28, kBodyText, 2);

    GameObject& offline = Element("OfflineText", content, {0.5f, 0.5f}, {0, -190}, {700, 60});
    AddLocalizedLabel(offline, "You are offline: connect to count time", "Bạn đang ngoại tuyến: hãy kết nối mạng", 34,
                      Color::Hex(0xff8a7a), 3);
    offline.SetActive(false);
    online.OfflineText = &offline;

    // The award panel over the cards: the due gift, taken plainly or doubled.
    PanelParts award = FramedPanel(panel.root->transform(), "AwardPanel", false, "Your Gift", "Quà Của Bạn", nullptr);
    static constexpr const char* kPictures[] = {"coin_icon", "shell_icon", "bomb"};
    // One group per gift, all hidden, with RewardGroups in gift order so that the due gift is
    // shown by its index. The amounts come from the same kRewards as the cards, so the two cannot
    // disagree; the picture table is a second copy and must keep the order of the one in
    // OnlineGiftCard.
    for (int i = 0; i < reef::OnlineGiftManager::kGiftCount; ++i) {
        GameObject& group = Group(fmt::format("Reward{}", i + 1).c_str(), *award.content);
        GameObject& icon = Element("Icon", group.transform(), {0.5f, 0.5f}, {-90, 70}, {120, 120});
        AddImage(icon, kPictures[i]);
        GameObject& amount = Element("Amount", group.transform(), {0.5f, 0.5f}, {70, 70}, {200, 80});
        AddLabel(amount, fmt::format("x{}", reef::OnlineGiftManager::kRewards[i]), 64, kGoldText, 4);
        group.SetActive(false);
        online.RewardGroups.push_back(&group);
    }
    WideButton(*award.content, "Take", "button_wide_blue", {-170, -90}, {300, 110}, "Claim", "Nhận", 40,
               On(o, &reef::OnlineGiftManager::OnClickMiniClaim));
    WideButton(*award.content, "Double", "button_wide_orange", {170, -90}, {300, 110}, "x2 Video", "x2 Video", 40,
               On(o, &reef::OnlineGiftManager::OnClickVideoReward));
    // Hidden in its own right as well as through its parent; otherwise opening the dialog would
    // bring the award up over the cards.
    award.root->SetActive(false);
    online.AwardPanel = award.root;

    panel.root->SetActive(false);
    online.Dialog = panel.root;
    return *panel.root;
}

void BuildGameOnlineGift(Transform& root) {
    // Shown (and pulsing) only while a gift waits; the component decides.
    GameObject& go = Element("OnlineGiftButton", root, {1, 0.5f}, {-92, 20}, {112, 112});
    AddImage(go, "button_online_gift", true);
    engine::Button& button = AddButton(go, nullptr);
    go.SetActive(false);
    // The manager lives on its own object because the button starts hidden: placed on the button,
    // it would be inactive along with it and could not bring it back.
    GameObject* controller = GameObject::Create("OnlineGift");
    BuildOnlineGiftDialog(root, *controller, button);
}

namespace {

// The blink sits on the dot, but the listener sits on the button, which stays active while the dot
// is hidden and can therefore show it again. The listener keeps the channel's address, so the
// channel has to outlive it.
void WireRedDot(GameObject& button, GameObject& dot, reef::RedDotChannel& channel) {
    dot.AddComponent<reef::RedDotBlink>();
    auto& listener = button.AddComponent<reef::RedDotButton>();
    listener.channel = &channel;
    listener.Dot = &dot;
}

}  // namespace

// Builds the panels from back to front, so the online gift lies above the gift dialog and both lie
// above the collection. The buttons and dots must exist already, and the online button gets its
// click action here.
MenuDialogs BuildMenuDialogs(MenuManager& menu, Transform& root, GameObject& giftDot, GameObject& onlineDot,
                             engine::Button& onlineButton) {
    Ref<MenuManager> m(&menu);
    MenuDialogs out;
    out.collection = &CollectionPanel(menu, root, m);
    // Both gift managers share this object. It is not part of any dialog, so hiding a dialog does
    // not deactivate them.
    GameObject* gifts = GameObject::Create("Gifts");
    out.giftDialog = &GiftDialog(menu, root, *gifts, m);
    out.onlineGiftDialog = &BuildOnlineGiftDialog(root, *gifts, onlineButton);
    menu.OnlineGiftDialog = out.onlineGiftDialog;
    // The gift button itself is not passed in; it is found as the dot's parent, so the dot has to
    // be a direct child of its button.
    WireRedDot(giftDot.transform().parent()->gameObject(), giftDot, reef::RedDotChannel::Gift());
    WireRedDot(onlineButton.gameObject(), onlineDot, reef::RedDotChannel::Online());
    return out;
}

void BuildMenuFish() {
    // The seconds are for one crossing from edge to edge, and the delay staggers the first start
    // so the fish do not set off in a row.
    struct Swimmer {
        int kind;
        float y;
        float scale;
        float seconds;
        float delay;
    };
    // World units: the field is 18 x 10; they cross from off the left edge to off the right.
    for (const Swimmer& s : {Swimmer{1, -2.6f, 0.9f, 16, 0}, Swimmer{2, 1.2f, 0.8f, 21, 5}, Swimmer{10, -0.8f, 0.7f, 26, 9},
                             Swimmer{4, 3.0f, 0.6f, 30, 2}, Swimmer{0, -3.6f, 1.0f, 13, 7}}) {
        GameObject* fish = GameObject::Create(fmt::format("Menu fish {}", s.kind));
        // The field reaches 9 units to each side, so starting at -11 and ending at 11 leaves 2
        // units for the fish to be out of sight when it jumps back.
        fish->transform().SetPosition({-11, s.y, 0});
        fish->transform().SetLocalScale({s.scale, s.scale, 1});
        auto& renderer = fish->AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(SpriteNamed(fmt::format("fish_{}_swim_0", s.kind).c_str()));
        // Places the fish between the menu's background canvas at -100 and its UI canvas at 100.
        renderer.SetSortingOrder(-40);
        renderer.SetColor({0.75f, 0.85f, 1, 0.8f});
        // Linear easing keeps the speed even: the first fish covers 22 units in 16 seconds, about
        // 1.4 units a second. Restart puts it back at the left edge after each crossing, which
        // goes unseen because both ends are outside the field.
        engine::Tweens::MoveX(fish->transform(), 11, s.seconds)
            .SetEase(engine::Ease::Linear)
            .SetDelay(s.delay)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetUpdate(true);
        // A second tween adds the bobbing. It moves only y, so it does not disturb the crossing.
        // For the first fish each rise or fall of 0.4 units takes 16 / 5 = 3.2 seconds.
        engine::Tweens::MoveY(fish->transform(), s.y + 0.4f, s.seconds / 5)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
}

}  // namespace scenes::menu
