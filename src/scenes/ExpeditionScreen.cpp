/*
 * Assembles the expedition screen in code and hands its live pieces to the manager that drives
 * them afterwards. Small builders at the top make elements, pictures, labels and buttons;
 * RelicPanel and the dialog functions combine them and store pointers to whatever must change
 * later in the manager, its relic views or the dialogs' own components. Clicks travel the other
 * way: a handler holds a Ref, looks its component up when pressed and calls one of its methods.
 * Building order is also drawing order, so the dialogs come after the panels they cover. The last
 * two functions dress a button outside this screen.
 */
#include "scenes/ExpeditionScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ExpeditionCheck.h"
#include "scenes/TutorialSceneSetup.h"
#include "progression/ExpeditionManager.h"
#include "progression/ExpeditionProgress.h"
#include "progression/ExpeditionReward.h"
#include "progression/HunterCrestAnimation.h"
#include "scenes/UiBuild.h"
#include "shell/ServiceManager.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"

#include <functional>
#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using reef::ExpeditionManager;

// The HUD's palette.
constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kGoldText = Color::Hex(0xffe27a);
constexpr Color kShellText = Color::Hex(0xc9f6ff);
constexpr Color kTitleText = Color::Hex(0xfff6dc);
constexpr Color kBodyText = Color::Hex(0xe6f7ff);
// Green marks what the next level would give, and also the messages for something completed.
constexpr Color kNextText = Color::Hex(0x9dff7a);

// ---- small builders ----------------------------------------------------------------------------

using scenes::SpriteNamed;
using scenes::Stretch;

// These dialogs place an element by its position first; the anchor is mostly the centre.
GameObject& Element(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f}) {
    // The shared builder takes the anchor before the position, and all three arguments are
    // Vector2, so a swapped order still compiles. The scenes:: prefix matters too: without it the
    // call would pick this very function and recurse.
    return scenes::Element(name, parent, anchor, position, size);
}

// An empty sprite name leaves the image without a sprite instead of looking one up. Pictures
// ignore the pointer unless asked, so decoration laid over a button does not swallow its clicks;
// buttons, dims and panel backgrounds pass true.
engine::Image& AddImage(GameObject& go, const std::string& sprite, bool catchesPointer = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(sprite.empty() ? nullptr : SpriteNamed(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

engine::Image& Picture(Transform& parent, const std::string& name, const std::string& sprite, Vector2 at, Vector2 size) {
    return AddImage(Element(name, parent, at, size), sprite);
}

// Labels never catch the pointer, so a caption does not block the button beneath it. Text stays on
// one line unless the caller turns wrapping on afterwards, as the lock message does. An outline of
// zero or less adds none.
engine::Text& AddLabel(GameObject& go, std::string text, float size, Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, float outline = 3) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(std::move(text));
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(alignment);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    if (outline > 0) t.SetOutline(outline, kInk);
    return t;
}

// Starts with empty text: this is for figures and messages that are filled in later through a
// stored pointer. Fixed wording goes through Localized instead.
engine::Text& Label(Transform& parent, const std::string& name, Vector2 at, Vector2 size, float fontSize, Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    return AddLabel(Element(name, parent, at, size), "", fontSize, color, alignment);
}

/// A label that shows its English or Vietnamese text and follows a language switch.
engine::Text& Localized(Transform& parent, const std::string& name, Vector2 at, Vector2 size, const char* english,
                        const char* vietnamese, float fontSize, Color color, float outline = 3) {
    // The text is picked for the current language right away, and both versions are then given to
    // the Localize component, so the label is already correct when it is built and can be switched
    // later.
    GameObject& go = Element(name, parent, at, size);
    engine::Text& text = AddLabel(go, reef::GameVariables::Pick(english, vietnamese), fontSize, color,
                                  engine::TextAnchor::MiddleCenter, outline);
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

/// A wide button with its caption; `image` receives the button's picture.
engine::Button& WideButton(Transform& parent, const std::string& name, const char* sprite, Vector2 at, const char* english,
                           const char* vietnamese, std::function<void()> onClick, engine::Image** image = nullptr,
                           Vector2 size = {360, 120}) {
    // The caption follows the button's size: 60 units narrower than the button, with font size 40
    // above a height of 100 and 34 otherwise. The default 360 x 120 gives a 300-wide caption at
    // 40; the 300 x 100 dialog buttons get 240 at 34.
    GameObject& go = Element(name, parent, at, size);
    engine::Image& picture = AddImage(go, sprite, true);
    if (image) *image = &picture;
    engine::Button& button = AddButton(go, std::move(onClick));
    Localized(go.transform(), "Caption", {0, 6}, {size.x - 60, 80}, english, vietnamese, size.y > 100 ? 40 : 34,
              Color::White());
    return button;
}

/// A round button made from one sprite.
engine::Button& RoundButton(Transform& parent, const std::string& name, const char* sprite, Vector2 at, float size,
                            std::function<void()> onClick) {
    GameObject& go = Element(name, parent, at, {size, size});
    AddImage(go, sprite, true);
    return AddButton(go, std::move(onClick));
}

/// Runs `op` on the screen's manager if the screen still exists.
std::function<void()> On(Ref<ExpeditionManager> manager, std::function<void(ExpeditionManager&)> op) {
    // The manager is looked up at each press, not when the handler is made, so a button that
    // outlives the screen does nothing instead of calling into a destroyed object. The operation
    // is moved into the closure and lives as long as the button's listener.
    return [manager, op = std::move(op)] {
        if (ExpeditionManager* m = manager.Get()) op(*m);
    };
}

/// A dialog over the screen: its own dim, a small framed panel with a title, returns the content.
struct Dialog {
    // The root is the full-screen overlay, so switching it on or off takes the dim and the panel
    // with it; the content is the area under the title where callers place their own elements.
    GameObject* root = nullptr;
    Transform* content = nullptr;
};

// The dim and the panel both catch the pointer, which keeps clicks from reaching the screen
// underneath while the dialog is open. The content is 340 high and shifted down by 40, so it spans
// -210 to 130 inside the panel and stays clear of the title, whose lower edge is at 156.
Dialog SmallDialog(Transform& parent, const std::string& name, const char* english, const char* vietnamese) {
    GameObject& root = Stretch(name, parent);
    AddImage(Stretch("Dim", root.transform()), "shadow", true);
    GameObject& panel = Element("Panel", root.transform(), {0, 0}, {760, 480});
    AddImage(panel, "panel_small", true);
    Localized(panel.transform(), "Title", {0, 191}, {440, 70}, english, vietnamese, 44, kTitleText, 4);
    GameObject& content = Element("Content", panel.transform(), {0, -40}, {680, 340});
    return {&root, &content.transform()};
}

// ---- the relic panels --------------------------------------------------------------------------

struct RowSpec {
    const char* icon;
    /// The row's button (a progress or coin-limit explanation), empty for none.
    std::function<void()> onInfo;
};

/// One relic's panel inside the right panel.
void RelicPanel(ExpeditionManager& m, Ref<ExpeditionManager> mr, Transform& right, int relic, const char* english,
                const char* vietnamese, const char* emblem, const char* effectEnglish, const char* effectVietnamese,
                const std::vector<RowSpec>& rows) {
    // The relic number picks the view that this function fills. The three relic panels are
    // stretched over the same right panel, so they lie on top of one another and are told apart by
    // view.panel.
    ExpeditionManager::RelicView& view = m.relics[static_cast<size_t>(relic)];
    GameObject& panel = Stretch("Relic" + std::to_string(relic), right);
    view.panel = &panel;
    Transform& p = panel.transform();
    Localized(p, "Name", {0, 350}, {600, 80}, english, vietnamese, 50, kTitleText, 4);

    // Left column: the emblem on its medallion, the level now and next, the effect now and next.
    view.emblemBackground = &Picture(p, "EmblemBackground", "relic_tier_0", {-330, 140}, {300, 300});
    view.emblem = &Picture(p, "Emblem", emblem, {-330, 140}, {230, 230});
    view.levelNow = &Label(p, "LevelNow", {-450, -50}, {220, 56}, 36, kBodyText);
    GameObject& levelArrow = Element("LevelArrow", p, {-330, -50}, {52, 52});
    AddImage(levelArrow, "button_next");
    view.levelNext = &Label(p, "LevelNext", {-205, -50}, {220, 56}, 36, kNextText);
    GameObject& effectPlate = Element("Effect", p, {-330, -170}, {460, 150});
    AddImage(effectPlate, "expedition_plate");
    Localized(effectPlate.transform(), "Caption", {0, 40}, {420, 44}, effectEnglish, effectVietnamese, 30, kGoldText);
    Transform& e = effectPlate.transform();
    view.effectNow = &Label(e, "Now", {-120, -18}, {170, 60}, 38, kBodyText);
    GameObject& effectArrow = Element("Arrow", e, {0, -18}, {46, 46});
    AddImage(effectArrow, "button_next");
    view.effectNext = &Label(e, "Next", {120, -18}, {170, 60}, 38, kNextText);
    // The Ancient Copper's effect is a pair of figures, an amount and an interval, on each side of
    // the arrow. The amounts therefore move left from -120 and 120 to -150 and 90, which makes
    // room for the intervals at -75 and 165.
    if (relic == reef::kAncientCopperRelic) {
        view.effectNow->transform().SetLocalPosition({-150, -18, 0});
        view.effectNext->transform().SetLocalPosition({90, -18, 0});
        view.intervalNow = &Label(e, "IntervalNow", {-75, -22}, {100, 50}, 30, kBodyText);
        view.intervalNext = &Label(e, "IntervalNext", {165, -22}, {100, 50}, 30, kNextText);
        view.nextParts.push_back(&view.intervalNext->gameObject());
    }
    // Alone at the highest level, the level and the effect move to the middle.
    view.centred.push_back({&view.levelNow->gameObject(), {-450, -50, 0}, {-330, -50, 0}});
    // Each centred entry holds an object, its usual place and its place when alone. The usual
    // place must repeat the position given above, or the figure would jump when it is put back.
    // The level moves from -450 to -330, under the emblem; the copper's pair moves to -40 and 40,
    // so that it sits around the middle, while a single figure goes to 0.
    if (relic == reef::kAncientCopperRelic) {
        view.centred.push_back({&view.effectNow->gameObject(), {-150, -18, 0}, {-40, -18, 0}});
        view.centred.push_back({&view.intervalNow->gameObject(), {-75, -22, 0}, {40, -22, 0}});
    } else {
        view.centred.push_back({&view.effectNow->gameObject(), {-120, -18, 0}, {0, -18, 0}});
    }
    // Gathers the arrows and the next-level figures, so they can be shown or hidden together. A
    // new element that speaks of the next level belongs in this list too; the copper's second
    // interval was added above.
    view.nextParts.push_back(&levelArrow);
    view.nextParts.push_back(&effectArrow);
    view.nextParts.push_back(&view.levelNext->gameObject());
    view.nextParts.push_back(&view.effectNext->gameObject());

    // Right column: what the next level needs, then the upgrade.
    GameObject& block = Element("UpgradeBlock", p, {250, 0}, {640, 720});
    view.upgradeBlock = &block;
    Transform& b = block.transform();
    Localized(b, "Header", {0, 265}, {600, 50}, "Next level needs", "Cấp sau cần", 34, kGoldText);
    // Rows are 76 high, so a gap of 92 leaves 16 units between them and 80 leaves 4. Five rows at
    // 80 sit at 190, 110, 30, -50 and -130, ending at -168; at 92 the fifth would end at -216,
    // almost touching the button, whose top is at -225.
    const float rowGap = rows.size() > 4 ? 80.0f : 92.0f;
    // Kept in the view together with the gap, so the place of row i can be worked out again later
    // as rowTop - rowGap * i.
    view.rowTop = 190;
    view.rowGap = rowGap;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = view.rowTop - rowGap * static_cast<float>(i);
        GameObject& row = Element("Row" + std::to_string(i), b, {0, y}, {620, 76});
        AddImage(row, "expedition_row");
        Picture(row.transform(), "Icon", rows[i].icon, {-272, -2}, {52, 52});
        engine::Text& figures = Label(row.transform(), "Figures", {-10, -2}, {400, 56}, 34, kBodyText);
        // Starts as a cross; the tick and cross sprites are given to the manager separately, so
        // the mark can be changed without a lookup by name.
        engine::Image& mark = Picture(row.transform(), "Mark", "icon_cross", {268, -2}, {50, 50});
        // An empty function tests as false, so rows without an explanation, such as coins and
        // shells, get no info button.
        if (rows[i].onInfo) RoundButton(row.transform(), "Info", "button_progress", {190, -2}, 56, rows[i].onInfo);
        // Rows are stored in the order of the specs, so an index in view.rows means the same
        // requirement as in the list passed by the caller.
        view.rows.push_back({&row, &figures, &mark});
    }
    // The reward the upgrade pays, beside its button.
    GameObject& reward = Element("RewardIcon", b, {-215, -285}, {150, 120});
    Picture(reward.transform(), "Burst", "level_up_burst", {0, 8}, {130, 130});
    Localized(reward.transform(), "Caption", {0, -44}, {170, 40}, "Reward!", "Quà!", 28, kGoldText);
    view.rewardIcon = &reward;
    engine::Image* upgradeImage = nullptr;
    // The name carries the zero-based relic number, for example UpgradeButton2 for the Mystic
    // Lure, and OnBtnUpgrade receives that text. The handler captures it by value because the
    // click comes long after this function has returned.
    const std::string name = "UpgradeButton" + std::to_string(relic);
    engine::Button& upgrade = WideButton(b, name, "button_wide_green", {60, -285}, "Upgrade", "Nâng cấp",
                                         On(mr, [name](ExpeditionManager& s) { s.OnBtnUpgrade(name); }), &upgradeImage,
                                         {380, 120});
    view.upgradeButton = &upgrade;
    view.upgradeImage = upgradeImage;

    // At the highest level the badge takes the block's place.
    GameObject& max = Element("MaxBlock", p, {250, 20}, {640, 600});
    // Lies over nearly the same area as the upgrade block, so one of the two has to be hidden at a
    // time. It is switched off at the end, which leaves the upgrade block as the starting state.
    view.maxBlock = &max;
    Transform& x = max.transform();
    Picture(x, "Badge", "badge_max", {0, 90}, {420, 300});
    Localized(x, "Word", {0, 6}, {280, 60}, "MAX LEVEL", "CẤP TỐI ĐA", 36, Color::White());
    // The level and effect at the highest level show in the left column (centred there).
    Localized(x, "Done", {0, -110}, {600, 56}, "Fully upgraded!", "Đã nâng cấp tối đa!", 40, kNextText);
    Localized(x, "Hint", {0, -170}, {600, 48}, "Its effect works in every game", "Hiệu ứng có tác dụng mọi ván chơi",
              30, kBodyText, 2);
    max.SetActive(false);
}

// ---- the dialogs -------------------------------------------------------------------------------

void RewardDialog(ExpeditionManager& m, Transform& root) {
    // The ExpeditionReward component sits on the dialog's root and also gets that root as its
    // Dialog, so it shows and hides the object it lives on.
    Dialog d = SmallDialog(root, "RewardDialog", "Expedition Reward", "Quà thám hiểm");
    auto& reward = d.root->AddComponent<reef::ExpeditionReward>();
    reward.Dialog = d.root;
    m.Reward = &reward;
    Ref<reef::ExpeditionReward> rr(&reward);
    Transform& c = *d.content;
    GameObject& glow = Element("Glow", c, {0, 70}, {420, 420});
    AddImage(glow, "level_up_burst").SetColor({1, 1, 1, 0.55f});
    // The position in this list is the index in KindGroups, so the order must not change on its
    // own. The three groups share one place and would cover one another if shown together.
    const char* kinds[] = {"bomb", "coin", "shell_icon"};
    for (size_t k = 0; k < 3; ++k) {
        GameObject& group = Element(std::string("Kind") + std::to_string(k), c, {0, 80}, {150, 150});
        AddImage(group, kinds[k]);
        reward.KindGroups[k] = &group;
    }
    // Digit places under the picture: one group for each count of places.
    for (int places = 1; places <= 5; ++places) {
        GameObject& group = Element("Digits" + std::to_string(places), c, {0, -30}, {70.0f * places, 92});
        // Indexed by the number of places, so a three-digit amount uses DigitGroups[3] and entry 0
        // is left unfilled here. Five groups cover amounts up to 99999.
        auto& slot = reward.DigitGroups[static_cast<size_t>(places)];
        slot.holder = &group;
        for (int i = 0; i < places; ++i) {
            // Centres the row of tiles around zero with a step of 70: two places give -35 and 35,
            // three give -70, 0 and 70. The tiles are added from left to right, so digits[0] is
            // the highest place.
            const float x = (static_cast<float>(i) - (places - 1) / 2.0f) * 70.0f;
            GameObject& tile = Element("Digit" + std::to_string(i), group.transform(), {x, 0}, {64, 84});
            AddImage(tile, "digit_tile");
            slot.digits.push_back(&Label(tile.transform(), "Value", {0, 3}, {56, 72}, 50, kGoldText));
        }
    }
    // Turns a method of ExpeditionReward into a click handler with the same check as On: if the
    // component is gone by the time of the press, nothing is called.
    auto call = [rr](void (reef::ExpeditionReward::*op)()) {
        return [rr, op] {
            if (reef::ExpeditionReward* r = rr.Get()) (r->*op)();
        };
    };
    reward.OkButton = &WideButton(c, "OK", "button_wide_blue", {-170, -130}, "OK", "OK", call(&reef::ExpeditionReward::OnClickOK),
                                  nullptr, {300, 100});
    reward.ClamButton = &WideButton(c, "Double", "button_wide_orange", {170, -130}, "Watch x2", "Xem x2",
                                    call(&reef::ExpeditionReward::OnClickClamBtn), nullptr, {300, 100});
    // The "AD" tag the game puts on every choice that plays a rewarded advertisement.
    GameObject& tag = Element("AdTag", reward.ClamButton->transform(), {125, 42}, {84, 44});
    AddImage(tag, "").SetColor(Color::Hex(0xe8322a));
    AddLabel(Element("Label", tag.transform(), {0, 0}, {84, 44}), "AD", 28, Color::White(), engine::TextAnchor::MiddleCenter, 2);
    d.root->SetActive(false);
}

void CollectionPanel(ExpeditionManager& m, Ref<ExpeditionManager> mr, Transform& root) {
    GameObject& holder = Stretch("Collection", root);
    AddImage(Stretch("Dim", holder.transform()), "shadow", true);
    // The progress component belongs to the collection's own overlay, and the manager keeps a
    // pointer to it. The close button below therefore goes to this component and not through On,
    // which reaches the manager.
    auto& progress = holder.AddComponent<reef::ExpeditionProgress>();
    m.Progress = &progress;
    Ref<reef::ExpeditionProgress> pr(&progress);
    GameObject& panel = Element("Panel", holder.transform(), {0, 0}, {1100, 760});
    AddImage(panel, "panel_large", true);
    Localized(panel.transform(), "Title", {0, 320}, {600, 80}, "Fish Collection", "Bộ sưu tập cá", 50, kTitleText, 4);
    Localized(panel.transform(), "Hint", {0, 220}, {960, 50}, "Catch 10 of every fish", "Bắt đủ 10 con mỗi loại cá", 32,
              kBodyText, 2);
    for (int id = 0; id < 14; ++id) {
        const int col = id % 7, line = id / 7;
        GameObject& cell = Element("Fish" + std::to_string(id), panel.transform(),
                                   {-420.0f + 140.0f * col, 70.0f - 230.0f * line}, {130, 200});
        Picture(cell.transform(), "Socket", "item_slot", {0, 30}, {124, 124});
        Picture(cell.transform(), "Picture", "fish_" + std::to_string(id) + "_swim_0", {0, 30}, {112, 80});
        // Counts and full marks are added in id order, so their index is the fish id. Skipping a
        // fish or reordering the loop would put the numbers under the wrong pictures.
        progress.CountTexts.push_back(&Label(cell.transform(), "Count", {0, -62}, {130, 44}, 32, kBodyText));
        GameObject& full = Element("Full", cell.transform(), {42, 72}, {44, 44});
        AddImage(full, "icon_tick");
        progress.FullMarks.push_back(&full);
    }
    GameObject& done = Element("Done", panel.transform(), {0, -300}, {600, 60});
    Localized(done.transform(), "Text", {0, 0}, {600, 60}, "Collection complete!", "Đã đủ bộ sưu tập!", 40, kNextText);
    progress.DoneMark = &done;
    RoundButton(panel.transform(), "Close", "button_close", {520, 350}, 96, [pr] {
        if (reef::ExpeditionProgress* p = pr.Get()) p->OnCloseUI();
    });
    (void)mr;
    holder.SetActive(false);
}

}  // namespace

// Creates the manager first, because the parts built after it write into its fields and their
// handlers need a Ref to it. The full-screen shadow comes next, under the panels; the dialogs come
// last, over them. Moving a dialog ahead of the panels would hide it behind them.
GameObject* BuildExpeditionScreen(Transform* parent) {
    engine::WakeBatch batch;
    GameObject& root = Stretch("Expedition", *parent);
    ExpeditionManager& m = root.AddComponent<ExpeditionManager>();
    Ref<ExpeditionManager> mr(&m);
    Transform& r = root.transform();

    GameObject& shadow = Stretch("Shadow", r);
    // Catches the pointer, so clicks beside the panels do not fall through to the HUD behind the
    // screen.
    AddImage(shadow, "shadow", true);
    m.ShadowObject = &shadow;

    // ---- top: the title ribbon between the gold and shell figures -------------------------
    // The figures lie exactly over the HUD's own counters (dimmed behind), the title right of them.
    GameObject& top = Element("TopPanel", r, {0, 450}, {1900, 170});
    m.TopPanel = &top;
    Picture(top.transform(), "Ribbon", "wave_banner", {230, 0}, {780, 172});
    Localized(top.transform(), "Title", {230, 8}, {540, 90}, "Expedition", "Thám hiểm", 58, kTitleText, 4);
    for (int side = 0; side < 2; ++side) {
        // The counter's place adds to the top panel's: gold ends up at -764, 478 and shells at
        // -370, 478 from the centre of the root. If the HUD's counters move, these offsets have to
        // follow.
        GameObject& counter = Element(side == 0 ? "Gold" : "Shells", top.transform(), {side == 0 ? -764.0f : -370.0f, 28},
                                      {340, 88});
        AddImage(counter, side == 0 ? "hud_gold_panel" : "hud_shell_panel");
        engine::Text& amount = Label(counter.transform(), "Amount", {38, 0}, {224, 60}, 42, side == 0 ? kGoldText : kShellText);
        (side == 0 ? m.GoldText : m.ShellText) = &amount;
    }

    // ---- left: the three tabs --------------------------------------------------------------
    GameObject& left = Element("LeftPanel", r, {-760, -70}, {300, 780});
    m.LeftPanel = &left;
    const char* emblems[] = {"relic_hunter", "relic_ancient", "relic_mystic"};
    const char* tabEnglish[] = {"Hunter Crest", "Ancient Copper", "Mystic Lure"};
    const char* tabVietnamese[] = {"Huy hiệu Thợ săn", "Đồng cổ", "Mồi huyền bí"};
    for (int i = 0; i < reef::kRelicCount; ++i) {
        // Tabs are named from 1 to 3 and pass that name to OnBtnClick, while the arrays, like the
        // upgrade button names, count from 0. Tab "1" is therefore relic 0, at height 250, and tab
        // "3" is relic 2, at -250.
        const std::string name = std::to_string(i + 1);
        GameObject& tab = Element(name, left.transform(), {0, 250.0f - 250.0f * i}, {190, 190});
        AddImage(tab, "expedition_tab", true);
        m.tabButtons[static_cast<size_t>(i)] = &AddButton(tab, On(mr, [name](ExpeditionManager& s) { s.OnBtnClick(name); }));
        m.tabBackgrounds[static_cast<size_t>(i)] = &Picture(tab.transform(), "Background", "relic_tier_0", {0, 4}, {150, 150});
        m.tabEmblems[static_cast<size_t>(i)] = &Picture(tab.transform(), "Emblem", emblems[i], {0, 4}, {112, 112});
        Localized(tab.transform(), "Caption", {0, -96}, {280, 40}, tabEnglish[i], tabVietnamese[i], 28, Color::White());
        GameObject& lock = Element("Lock", tab.transform(), {62, 62}, {64, 78});
        AddImage(lock, "icon_lock");
        m.tabLocks[static_cast<size_t>(i)] = &lock;
        if (i == 0) lock.SetActive(false);  // the first tab is never locked
    }

    // ---- right: the relic shown ------------------------------------------------------------
    GameObject& right = Element("RightPanel", r, {150, -70}, {1440, 860});
    m.RightPanel = &right;
    AddImage(right, "panel_large", true);
    Transform& rp = right.transform();
    RoundButton(rp, "Close", "button_close", {670, 390}, 104, On(mr, [](ExpeditionManager& s) { s.CloseUI(); }));
    auto info = [mr](std::function<void(ExpeditionManager&)> op) { return On(mr, std::move(op)); };
    RelicPanel(m, mr, rp, reef::kHunterCrestRelic, "Hunter Crest", "Huy hiệu Thợ săn", emblems[0], "Bonus fish",
               "Cá thưởng",
               {{"coin", {}}, {"shell_icon", {}}, {"level_up_burst", {}},
                {"fish_0_swim_0", info([](ExpeditionManager& s) { s.OnHunterBtnProgress(); })}});
    // The last row borrows the Mystic Lure's progress handler. Its key "3" sets it apart from key
    // "2", which stands for the same fish 13 on the Mystic Lure's own panel.
    RelicPanel(m, mr, rp, reef::kAncientCopperRelic, "Ancient Copper", "Đồng cổ", emblems[1], "Gold regained / seconds",
               "Vàng hồi / giây",
               {{"coin", {}}, {"shell_icon", {}}, {"coin_1", info([](ExpeditionManager& s) { s.OnOpenCoinDemo(); })},
                {"fish_13_swim_0", info([](ExpeditionManager& s) { s.OnMysticBtnProgress("3"); })}});
    // The keys "0", "1" and "2" run in the same order as the fish 9, 12 and 13 added to
    // ProgressFish below. With five rows this panel uses the tighter row gap.
    RelicPanel(m, mr, rp, reef::kMysticLureRelic, "Mystic Lure", "Mồi huyền bí", emblems[2], "Rare fish", "Cá hiếm",
               {{"coin", {}}, {"shell_icon", {}},
                {"fish_9_swim_0", info([](ExpeditionManager& s) { s.OnMysticBtnProgress("0"); })},
                {"fish_12_swim_0", info([](ExpeditionManager& s) { s.OnMysticBtnProgress("1"); })},
                {"fish_13_swim_0", info([](ExpeditionManager& s) { s.OnMysticBtnProgress("2"); })}});
    // The list begins with tier 1, so TierSprites[0] is relic_tier_1; the grey tier 0 is kept
    // apart in its own field.
    for (const char* sprite : {"relic_tier_1", "relic_tier_2", "relic_tier_3"}) m.TierSprites.push_back(SpriteNamed(sprite));
    m.GreyTierSprite = SpriteNamed("relic_tier_0");
    m.TickSprite = SpriteNamed("icon_tick");
    m.CrossSprite = SpriteNamed("icon_cross");

    // The tutorial's pointer at the Hunter Crest's upgrade button.
    GameObject& pointer = Element("TutorialPointer", rp, {310, -150}, {90, 90});
    AddImage(pointer, "button_next").transform();
    // A quarter turn aims the arrow down at the upgrade button. That button is at 310, -285 in
    // this panel (the block's 250, 0 plus 60, -285), and the pointer is centred 135 above it. The
    // tutorial call at the end adds the panel's own 150, -70 to reach the same button at 460,
    // -355; all of these must change together.
    pointer.transform().SetLocalRotation(-90);
    m.TutorialPointer = &pointer;

    // ---- dialogs, drawn over the panels ---------------------------------------------------
    CollectionPanel(m, mr, r);

    Dialog lock = SmallDialog(r, "LockDialog", "Locked", "Đang khóa");
    m.LockDialog = lock.root;
    m.LockText = &Label(*lock.content, "Message", {0, 60}, {660, 150}, 34, kBodyText);
    // The message can be longer than one line, so wrapping is turned back on for its box of 660 by
    // 150.
    m.LockText->SetWrap(true);
    WideButton(*lock.content, "OK", "button_wide_blue", {0, -90}, "OK", "OK",
               On(mr, [](ExpeditionManager& s) { s.OnCloseExpeditionDialog(); }));

    Dialog progress = SmallDialog(r, "ProgressDialog", "Progress", "Tiến độ");
    m.ProgressDialog = progress.root;
    for (int kind : {9, 12, 13})
        m.ProgressFish.push_back(&Element("Fish" + std::to_string(kind), *progress.content, {0, 95}, {220, 130}));
    // Gives each holder its picture by index: 0 is fish 9, 1 is fish 12 and 2 is fish 13, matching
    // the list above. The holders share one place, so they are meant to be shown one at a time.
    for (size_t i = 0; i < m.ProgressFish.size(); ++i)
        AddImage(*m.ProgressFish[i].Get(), "fish_" + std::to_string(i == 0 ? 9 : (i == 1 ? 12 : 13)) + "_swim_0");
    m.ProgressText = &Label(*progress.content, "Text", {0, -10}, {660, 60}, 36, kBodyText);
    WideButton(*progress.content, "OK", "button_wide_blue", {0, -110}, "OK", "OK",
               On(mr, [](ExpeditionManager& s) { s.CloseMysticDialogProgress(); }), nullptr, {300, 100});

    Dialog coin = SmallDialog(r, "CoinDemo", "Coin Limit", "Giới hạn vàng");
    m.CoinDemo = coin.root;
    m.CoinDemoPicture = &Picture(*coin.content, "Picture", "coin", {0, 100}, {110, 110});
    m.CoinDemoSprites = {SpriteNamed("coin"), SpriteNamed("coin")};
    Localized(*coin.content, "Explain", {0, 20}, {660, 44}, "Raise it with shells in the shop",
              "Tăng giới hạn bằng vỏ sò trong cửa hàng", 28, kBodyText, 2);
    m.CoinDemoText = &Label(*coin.content, "Text", {0, -40}, {660, 56}, 36, kGoldText);
    WideButton(*coin.content, "OK", "button_wide_blue", {0, -120}, "OK", "OK",
               On(mr, [](ExpeditionManager& s) { s.OnCloseCoinDemo(); }), nullptr, {300, 100});

    RewardDialog(m, r);
    // The tutorial's free first upgrade: the Hunter Crest's upgrade button, the left panel shut.
    reef::BuildExpeditionTutorial(r, Vector2{150, -70} + Vector2{310, -285}, {-760, -70}, {300, 780});
    return &root;
}

void AddExpeditionReadinessDot(GameObject& button) {
    // A button without a RectTransform is treated as 112 by 112. For that size the 40-wide dot is
    // centred 40.32 from the middle on both axes, so it reaches about 4 units past the button's
    // edge at 56.
    const engine::RectTransform* rect = engine::RectTransform::Of(button);
    const Vector2 size = rect ? rect->sizeDelta() : Vector2{112, 112};
    GameObject& dot = Element("ReadyDot", button.transform(), {size.x * 0.36f, size.y * 0.36f}, {40, 40});
    AddImage(dot, "dot_ready");
    // The check is placed on the button and not on the dot, so the component stays apart from the
    // object it switches.
    auto& check = button.AddComponent<reef::ExpeditionCheck>();
    check.Dot = &dot;
}

void DecorateExpeditionButton(GameObject& button, GameObject& picture) {
    AddExpeditionReadinessDot(button);
    // The crest may not have woken (and registered) yet: it is found in the HUD the button is in.
    Transform* hud = &button.transform();
    while (hud->parent()) hud = hud->parent();
    // The loop has climbed to the topmost parent, so this search covers the whole tree that the
    // button belongs to. The button must already be attached there, or the crest is not found.
    reef::HunterCrestAnimation* crest = hud->gameObject().GetComponentInChildren<reef::HunterCrestAnimation>(true);
    // Without a crest or an Image on the picture the button keeps its dot and is simply not
    // themed.
    if (engine::Image* image = picture.GetComponent<engine::Image>(); crest && image)
        crest->ExpeditionButtonImages.push_back(image);
}

}  // namespace scenes
