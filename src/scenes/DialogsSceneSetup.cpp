/*
 * Builds the HUD's dialogs and the coin counter in code, and registers the rating prompt and the
 * no-video dialog as templates to be created on demand. The small builders at the top make
 * pictures, labels and buttons; the larger ones arrange them and store pointers to the parts in
 * the controller component that drives them. Button handlers hold a Ref to their controller and
 * test it on each press, so control passes from the button to the controller's method.
 * BuildDialogs is the entry point for the game scene. The preview scenes build that same scene and
 * add a component that waits for start-up and then opens one dialog through its controller.
 */
#include "scenes/DialogsSceneSetup.h"

#include "cannon/CoinRegenController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "rewards/DialogManager.h"
#include "rewards/NoVideoDialog.h"
#include "rewards/RatingAppManager.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/UiBuild.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "data/GameData.h"
#include "data/DateTime.h"

#include <fmt/format.h>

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
using reef::DialogManager;

// The HUD's palette (as the scene builder's).
constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kGoldText = Color::Hex(0xffe27a);
constexpr Color kTitleText = Color::Hex(0xfff6dc);
constexpr Color kBodyText = Color::Hex(0xe6f7ff);

// The small dialog's art (panel_small, 760 x 480): its ribbon's middle and its content area.
constexpr Vector2 kSmallPanel{760, 480};
// The panel's top edge is at y = 240, so the ribbon's middle lies 49 below it; the title's box, 66
// high, spans y = 158 to 224.
constexpr Vector2 kRibbonAt{0, 191};
// The panel's corner is at {380, 240}. An 88-pixel button centred here reaches {394, 254}, so it
// overhangs the corner by 14 pixels each way.
constexpr Vector2 kCloseAt{350, 210};

// ---- small builders ----------------------------------------------------------------------------

/// The dimmed field behind a dialog; it takes every touch that misses the dialog.
void Dim(engine::Transform& parent);

using scenes::SpriteNamed;
using scenes::Stretch;

// These dialogs place an element by its position first; the anchor is mostly the centre.
GameObject& Element(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f}) {
    return scenes::Element(name, parent, anchor, position, size);
}

// Pictures ignore the pointer unless asked, so decoration laid over a button does not swallow its
// presses. Buttons, panels and the dimmed field pass true because they have to catch touches
// themselves.
engine::Image& Picture(GameObject& go, const std::string& sprite, bool catchesPointer = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

void Dim(Transform& parent) { Picture(Stretch("Dim", parent), "shadow", true); }

engine::Image& PictureAt(Transform& parent, const std::string& name, const std::string& sprite, Vector2 position,
                         Vector2 size) {
    return Picture(Element(name, parent, position, size), sprite);
}

engine::Text& Label(GameObject& go, std::string text, float size, Color color, float outline = 3) {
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

/// A label in the player's language that follows a language switch.
engine::Text& Localized(GameObject& go, const char* english, const char* vietnamese, float size, Color color,
                        float outline = 3) {
    // The text is picked for the current language at once, and the Localize component gets both
    // versions so it can pick again after a switch. Code that later writes its own text into such
    // a label has to disable that component first, as the feedback choices do.
    engine::Text& text = Label(go, reef::GameVariables::Pick(english, vietnamese), size, color, outline);
    auto& localize = go.AddComponent<reef::Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
    return text;
}

engine::Text& Body(Transform& parent, const char* name, const char* english, const char* vietnamese, Vector2 at,
                   Vector2 size, float fontSize = 34) {
    engine::Text& text = Localized(Element(name, parent, at, size), english, vietnamese, fontSize, kBodyText, 2);
    text.SetWrap(true);
    return text;
}

engine::Button& AddButton(GameObject& go, std::function<void()> onClick, float pressScale = 0.92f) {
    auto& button = go.AddComponent<engine::Button>();
    button.SetPressScale(pressScale);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

/// A wide glossy button with its caption and, optionally, the advertisement mark on its left.
engine::Button& WideButton(Transform& parent, const std::string& name, const char* sprite, Vector2 at,
                           const char* english, const char* vietnamese, std::function<void()> onClick,
                           bool adMark = false, float width = 300, float fontSize = 36) {
    // The height is a third of the width, so the default button is 300 x 100 and the 210 one is
    // 210 x 70. Callers that change the width have to allow for the new height in their layout.
    GameObject& go = Element(name, parent, at, {width, width / 3});
    Picture(go, sprite, true);
    engine::Button& button = AddButton(go, std::move(onClick));
    button.SetTransition(engine::Button::Transition::ColorTint);
    float labelX = 0;
    // With the mark, the caption moves right and narrows to stay clear of it. At width 300 the
    // mark is centred at -102 and ends at -72, while the caption, 190 wide and centred at 30,
    // begins at -65.
    if (adMark) {
        PictureAt(go.transform(), "AdIcon", "icon_ad", {-width / 2 + 48, 4}, {60, 60});
        labelX = 30;
    }
    GameObject& caption = Element("Caption", go.transform(), {labelX, 5}, {width - (adMark ? 110.f : 40.f), 64});
    Localized(caption, english, vietnamese, fontSize, Color::White());
    return button;
}

engine::Button& CloseButton(Transform& parent, std::function<void()> onClick) {
    GameObject& go = Element("Close", parent, kCloseAt, {88, 88});
    Picture(go, "button_close", true);
    return AddButton(go, std::move(onClick), 0.88f);
}

/// The small framed dialog with its title on the ribbon.
GameObject& SmallPanel(Transform& parent, const std::string& name, const char* english, const char* vietnamese) {
    GameObject& panel = Element(name, parent, {0, 0}, kSmallPanel);
    // The panel catches the pointer itself, so a touch on its empty areas stops here and does not
    // reach the dimmed field behind it.
    Picture(panel, "panel_small", true);
    Localized(Element("Title", panel.transform(), kRibbonAt, {420, 66}), english, vietnamese, 42, kTitleText, 4);
    return panel;
}

/// "+N" in the digit art of `metal` ("bronze", "silver", "gold"), centred at `at`.
void DigitAmount(Transform& parent, const std::string& metal, int amount, Vector2 at, float height) {
    // The amount must not be negative: each character becomes part of a sprite name, and the plus
    // sign is added separately below.
    const std::string text = std::to_string(amount);
    const float w = height * 52 / 70;
    // Glyphs advance by 78% of their width, so neighbours overlap a little. For amount 1 at height
    // 78, a glyph is about 57.9 wide and the step about 45.2; the row is two steps wide, which
    // puts the plus at -22.6 and the digit at 22.6, centred on the given point.
    const float step = w * 0.78f;
    const float width = step * static_cast<float>(text.size() + 1);
    GameObject& row = Element("Amount", parent, at, {width, height});
    float x = -width / 2 + step / 2;
    PictureAt(row.transform(), "Plus", "digit_" + metal + "_plus", {x, 0}, {w, height});
    for (char c : text) {
        x += step;
        PictureAt(row.transform(), std::string(1, c), fmt::format("digit_{}_{}", metal, c), {x, 0}, {w, height});
    }
}

/// Grows a panel from small on unscaled time, as the dialogs open while the game is paused.
void PopIn(GameObject& panel) {
    // The small starting scale is set directly, so the panel is never drawn at full size before
    // the tween begins. The elastic ease swings past 1 before it settles there.
    panel.transform().SetLocalScale({0.1f, 0.1f, 1});
    engine::Tweens::Scale(panel.transform(), 1.0f, reef::MainManager::kOpenDuration)
        .SetEase(engine::Ease::OutElastic)
        .SetUpdate(true);
}

// Turns a DialogManager method into a button handler. The Ref is resolved at press time and not
// when the dialog is built, so a press does nothing once the manager is gone.
std::function<void()> OnDialogs(Ref<DialogManager> d, void (DialogManager::*op)()) {
    return [d, op] {
        if (DialogManager* m = d.Get()) (m->*op)();
    };
}

// ---- the dialog box ----------------------------------------------------------------------------

void BuildNotice(DialogManager& d, Transform& box, Ref<DialogManager> ref) {
    GameObject& notice = SmallPanel(box, "NotifyPanel", "Welcome Back!", "Chào mừng trở lại!");
    PictureAt(notice.transform(), "Chest", "offline_chest", {-205, 10}, {260, 200});
    GameObject& text = Element("DialogText", notice.transform(), {120, 40}, {400, 190});
    // A plain label without a Localize component: its text is supplied at run time, and nothing
    // here would replace it on a language switch. It wraps because the length is not known in
    // advance.
    engine::Text& label = Label(text, "", 36, kGoldText, 2);
    label.SetWrap(true);
    d.DialogText = &label;
    WideButton(notice.transform(), "OK", "button_wide_green", {120, -140}, "Collect", "Nhận",
               OnDialogs(ref, &DialogManager::CloseDialog));
    d.NotifyPanel = &notice;
}

void BuildOffers(DialogManager& d, Transform& box, Ref<DialogManager> ref) {
    // Both offers share this frame, its title picture and its close button. SmallPanel is not used
    // because each offer brings its own title and the frame has different art.
    GameObject& frame = Element("NotEnoughPanel", box, {0, 0}, kSmallPanel);
    Picture(frame, "panel_offer", true);
    // The frame starts at the manager's own closed scale. Taking the constant from there keeps the
    // built state and the manager in agreement if the value changes.
    frame.transform().SetLocalScale({DialogManager::kClosedScale, DialogManager::kClosedScale, 1});
    // The title ribbon covers the frame's own; its picture follows the language.
    GameObject& title = Element("TittleImage", frame.transform(), {0, 200}, {560, 110});
    d.TittleImage = &Picture(title, "dialog_title_en");
    // English comes first and Vietnamese second. The picture above starts with the English art, so
    // it matches the first entry until it is changed.
    d.TittleSprite = {SpriteNamed("dialog_title_en"), SpriteNamed("dialog_title_vi")};
    CloseButton(frame.transform(), OnDialogs(ref, &DialogManager::CloseDialog));

    GameObject& gold = Stretch("NotEnoughGoldPanel", frame.transform());
    Localized(Element("Title", gold.transform(), {0, 204}, {440, 64}), "Out of Coins!", "Hết xu rồi!", 42, kTitleText, 4);
    PictureAt(gold.transform(), "Coins", "offer_coins", {-190, 30}, {300, 210});
    // The figure drawn is the manager's own constant, so changing the offer there changes the
    // picture too.
    DigitAmount(gold.transform(), "gold", DialogManager::kGoldOffer, {150, 86}, 78);
    d.NotEnoughGoldText = &Body(gold.transform(), "NotEnoughGoldText", "Watch a video for free coins!",
                                "Xem video để nhận xu miễn phí!", {150, -4}, {380, 90}, 32);
    WideButton(gold.transform(), kWatchAdButton, "button_wide_orange", {-150, -150}, "Watch", "Xem",
               OnDialogs(ref, &DialogManager::OnClickNotEnoughGoldButton), true);
    WideButton(gold.transform(), kGoToShopButton, "button_wide_blue", {170, -150}, "Shop", "Cửa hàng",
               OnDialogs(ref, &DialogManager::OnClickGoToShop));
    d.NotEnoughGoldPanel = &gold;

    GameObject& item = Stretch("NotEnoughItemPanel", frame.transform());
    Localized(Element("Title", item.transform(), {0, 204}, {440, 64}), "Out of Items!", "Hết vật phẩm!", 42, kTitleText, 4);
    // The glow is created before the item pictures and shares their centre, so it lies behind
    // whichever one is shown.
    GameObject& glow = Element("Glow", item.transform(), {-170, 30}, {250, 250});
    Picture(glow, "level_up_burst").SetColor({1, 1, 1, 0.6f});
    // The pictures sit on the same spot and all start hidden, so no more than one should be active
    // at a time. The order fixes the index in ItemImage: bomb 0, bait 1, shock gun 2. Adding or
    // reordering items here shifts those numbers for whoever reads the list.
    for (const char* sprite : {"bomb", "bait", "shock_gun"}) {
        engine::Image& picture = PictureAt(item.transform(), sprite, sprite, {-170, 30}, {180, 180});
        picture.gameObject().SetActive(false);
        d.ItemImage.push_back(&picture.gameObject());
    }
    DigitAmount(item.transform(), "gold", 1, {150, 86}, 78);
    d.NotEnoughItemText = &Body(item.transform(), "NotEnoughItemText", "Watch a video for a free item!",
                                "Xem video để nhận vật phẩm miễn phí!", {150, -4}, {380, 90}, 32);
    WideButton(item.transform(), kWatchAdButton, "button_wide_orange", {0, -150}, "Watch", "Xem",
               OnDialogs(ref, &DialogManager::OnClickNotEnoughItemButton), true, 340);
    d.NotEnoughItemPanel = &item;
    d.NotEnoughPanel = &frame;
}

// The plain message box: one picture, one line and an OK button. The line starts empty and is a
// plain label, so the caller's text has to be in the right language already, as the preview does
// with Pick.
void BuildOldMessage(DialogManager& d, Transform& box, Ref<DialogManager> ref) {
    GameObject& old = SmallPanel(box, "OldNotEnoughItemPanel", "Oops!", "Ôi!");
    PictureAt(old.transform(), "Coins", "offer_coins", {0, 62}, {200, 140});
    GameObject& text = Element("OldNotEnoughText", old.transform(), {0, -40}, {620, 70});
    d.OldNotEnoughText = &Label(text, "", 40, kGoldText, 3);
    WideButton(old.transform(), "OK", "button_wide_blue", {0, -150}, "OK", "OK",
               OnDialogs(ref, &DialogManager::CloseDialog));
    d.OldNotEnoughItemPanel = &old;
}

// ---- the coin counter --------------------------------------------------------------------------

void BuildCoinCounter(reef::MainManager& main, Transform& goldPanel) {
    // The controller is added before the children it points to exist. The batch stays open until
    // the end of the function, when all the fields assigned here have been filled.
    engine::WakeBatch batch;
    // Under the gold counter's left end: the coin in its socket, the seconds to the next coin.
    GameObject& counter = Element(kCoinRegenObject, goldPanel, {-70, -92}, {190, 72});
    Picture(counter, "regen_panel");
    auto& regen = counter.AddComponent<reef::CoinRegenController>();

    // Larger than the 190 x 72 counter by 12 pixels on each side, so it shows as a rim around it.
    // It starts hidden.
    GameObject& border = Element("Border", counter.transform(), {0, 0}, {214, 96});
    Picture(border, "regen_border");
    border.SetActive(false);
    regen.Border = &border;
    GameObject& coin = Element("NormalCoin", counter.transform(), {-59, 0}, {54, 54});
    Picture(coin, "coin");
    regen.NormalCoin = &coin;
    // Occupies the same socket as the normal coin and starts hidden, so the two have to be swapped
    // and not shown together.
    GameObject& ancient = Element("AncientCoin", counter.transform(), {-59, 0}, {54, 54});
    Picture(ancient, "coin_ancient");
    ancient.SetActive(false);
    regen.AncientCoin = &ancient;
    GameObject& count = Element("CountDownText", counter.transform(), {32, 2}, {100, 56});
    regen.CountDownText = &Label(count, "10", 38, Color::White());

    // The arrows stand at x = 112, 136 and 160. The counter's right edge is at 95 and the first
    // arrow begins at 99, so the row starts just outside the panel.
    for (int i = 0; i < 3; ++i) {
        GameObject& arrow = Element("Arrow", counter.transform(), {112 + 24.f * static_cast<float>(i), 0}, {26, 34});
        Picture(arrow, "regen_arrow");
        arrow.SetActive(false);
        regen.Arrows.push_back(&arrow);
    }

    // The relic bonus pop, right of the counter; it rises and fades from where it rests.
    GameObject& pop = Element("CoinRegenPanel", counter.transform(), {40, 64}, {110, 60});
    // The pop is hidden by zero alpha while its object stays active, so it can be faded in and out
    // as one group. It never blocks touches on what lies beneath it.
    auto& group = pop.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    regen.CoinRegenPanel = &group;
    regen.PlusImage = &PictureAt(pop.transform(), "PlusImage", "digit_bronze_plus", {-22, 0}, {40, 54});
    regen.NumberImage = &PictureAt(pop.transform(), "NumberImage", "digit_bronze_1", {18, 0}, {40, 54});
    for (const char* metal : {"bronze", "silver", "gold"}) {
        // The first letter chooses the list: b for bronze, s for silver, anything else gold. Each
        // list is filled from 0 to 9, so a digit is its own index: BronzeSprites[7] is
        // digit_bronze_7. PlusSprites follows the loop's order, with bronze 0, silver 1 and gold
        // 2.
        auto& set = metal[0] == 'b' ? regen.BronzeSprites : (metal[0] == 's' ? regen.SilverSprites : regen.GoldSprites);
        for (int n = 0; n < 10; ++n) set.push_back(SpriteNamed(fmt::format("digit_{}_{}", metal, n)));
        regen.PlusSprites.push_back(SpriteNamed(fmt::format("digit_{}_plus", metal)));
    }

    // The controller's "+1" rises from the counter's coin.
    main.CoinRegenObject = &coin;
}

// ---- templates ---------------------------------------------------------------------------------

/// Tells the rating prompt about the pointer on a star.
class StarHover : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    // Both are filled in by BuildRatingPrompt right after the component is added. The events are
    // passed on only while the prompt and the star both still exist.
    Ref<reef::RatingAppManager> prompt;
    Ref<engine::Button> star;
    void OnPointerEnter(engine::PointerEventData&) override {
        if (reef::RatingAppManager* r = prompt.Get(); r && star.Get()) r->OnRateBtn(*star.Get());
    }
    void OnPointerExit(engine::PointerEventData&) override {
        if (reef::RatingAppManager* r = prompt.Get(); r && star.Get()) r->OnRateBtnExit(*star.Get());
    }
};

// Holds pointers to string literals only, so the button handlers can keep a copy of it by value
// without owning any text.
struct FeedbackChoice {
    const char* english;
    const char* vietnamese;
};
constexpr FeedbackChoice kFeedbackChoices[] = {
    {"Too hard", "Quá khó"},
    {"More coins", "Thêm xu"},
    {"Bugs", "Có lỗi"},
};

// Builds the prompt as one root that carries the RatingAppManager and two panels: the stars, which
// show first, and the feedback form, which starts hidden. The handlers keep only Refs, because
// they outlive this function's locals. It is registered under two template paths, so a change here
// affects both the game and the menu.
GameObject* BuildRatingPrompt(Transform* parent) {
    engine::WakeBatch batch;
    GameObject& root = Stretch("Rating prompt", *parent);
    Dim(root.transform());
    auto& prompt = root.AddComponent<reef::RatingAppManager>();
    Ref<reef::RatingAppManager> ref(&prompt);
    auto close = [ref] {
        if (reef::RatingAppManager* r = ref.Get()) r->OnCloseRatingApp();
    };

    GameObject& rate = SmallPanel(root.transform(), "RatePanel", "Enjoying Reefshot?", "Bạn thích Reefshot chứ?");
    CloseButton(rate.transform(), close);
    Body(rate.transform(), "Body", "Tap a star to rate the game", "Chạm vào ngôi sao để đánh giá", {0, 92}, {620, 60});
    prompt.RatedSprite = SpriteNamed("star_rated");
    prompt.UnratedSprite = SpriteNamed("star_unrated");
    // Stars are 112 wide and 124 apart, at x = -248, -124, 0, 124 and 248, which leaves gaps of
    // 12. They are named 0 to 4 from left to right.
    for (int i = 0; i < 5; ++i) {
        GameObject& star = Element(std::to_string(i), rate.transform(), {-248.f + 124.f * static_cast<float>(i), -4}, {112, 112});
        Picture(star, "star_unrated", true);
        engine::Button& button = AddButton(star, {}, 0.9f);
        button.SetTransition(engine::Button::Transition::None);
        // The manager is told which button was pressed and not its number, so the handler needs a
        // Ref to the very button it is attached to.
        Ref<engine::Button> b(&button);
        button.onClick().AddListener([ref, b] {
            if (reef::RatingAppManager* r = ref.Get(); r && b.Get()) r->OnBtnClick(*b.Get());
        });
        auto& hover = star.AddComponent<StarHover>();
        hover.prompt = ref;
        hover.star = b;
        // Pushed from left to right, so the index in this list is one less than the number of
        // stars: index 3 is the fourth star.
        prompt.ButtonRating.push_back(b);
    }
    prompt.ConfirmButton = &WideButton(rate.transform(), "Rate", "button_wide_green", {0, -150}, "Rate", "Đánh giá", [ref] {
        if (reef::RatingAppManager* r = ref.Get()) r->OnRatedClick();
    });
    // Only the panel grows; the dimmed field is a sibling and covers the screen at full size from
    // the start.
    PopIn(rate);
    prompt.RatePanel = &rate;

    GameObject& feedback = SmallPanel(root.transform(), "FeedbackPanel", "Tell Us More", "Góp ý cho chúng tôi");
    CloseButton(feedback.transform(), close);
    PictureAt(feedback.transform(), "Box", "feedback_box", {0, 50}, {580, 136});
    GameObject& bodyObject = Element("FeedbackText", feedback.transform(), {-30, 50}, {470, 110});
    engine::Text& body = Localized(bodyObject, "What should we make better?", "Chúng tôi nên cải thiện điều gì?", 30,
                                   kBodyText, 0);
    body.SetWrap(true);
    Ref<engine::Text> bodyRef(&body);
    // The three choices are 210 wide and 220 apart, at x = -220, 0 and 220, leaving gaps of 10. A
    // fourth would be centred at 440, outside the panel's half width of 380.
    float x = -220;
    for (const FeedbackChoice& choice : kFeedbackChoices) {
        WideButton(feedback.transform(), choice.english, "button_wide_gray", {x, -62}, choice.english, choice.vietnamese,
                   [bodyRef, choice] {
                       // Disabling Localize does two jobs: a language switch no longer writes the
                       // question back, and the Send button takes it as the sign that a reason was
                       // chosen. Pressing another choice just replaces the text. The reason stays
                       // in the language it was chosen in.
                       if (engine::Text* t = bodyRef.Get()) {
                           // The chosen reason stands in the mail; the player may write more there.
                           if (reef::Localize* l = t->gameObject().GetComponent<reef::Localize>()) l->SetEnabled(false);
                           t->SetText(reef::GameVariables::Pick(choice.english, choice.vietnamese));
                       }
                   },
                   false, 210, 28);
        x += 220;
    }
    WideButton(feedback.transform(), "Send", "button_wide_green", {0, -160}, "Send", "Gửi", [ref, bodyRef] {
        reef::RatingAppManager* r = ref.Get();
        if (!r) return;
        // The prompt's own question (still following the language) is no feedback.
        engine::Text* t = bodyRef.Get();
        // While Localize is still enabled the label shows the question, so an empty string is
        // sent. After a press on the third choice it is disabled and "Bugs", or its Vietnamese
        // text, is sent. A missing label or component also gives an empty string.
        const reef::Localize* question = t ? t->gameObject().GetComponent<reef::Localize>() : nullptr;
        r->OnBtnSend(t && question && !question->enabled() ? t->text() : std::string());
    });
    feedback.SetActive(false);
    prompt.FeedbackPanel = &feedback;
    return &root;
}

GameObject* BuildNoVideoDialog(Transform* parent) {
    engine::WakeBatch batch;
    GameObject& root = Stretch("No video", *parent);
    Dim(root.transform());
    auto& dialog = root.AddComponent<reef::NoVideoDialog>();
    GameObject& panel = SmallPanel(root.transform(), "Panel", "No Video", "Không có video");
    // Builds one picture-and-text group and returns its text. Capturing by reference is fine
    // because the lambda is only called inside this function. Both groups take the same place in
    // the panel.
    auto texts = [&](const char* name, const char* picture, const char* english, const char* vietnamese) {
        GameObject& group = Element(name, panel.transform(), {0, 30}, {680, 240});
        PictureAt(group.transform(), "Picture", picture, {-210, 0}, {170, 150});
        engine::Text& text = Body(group.transform(), "Text", english, vietnamese, {90, 0}, {400, 200}, 34);
        return &text;
    };
    dialog.NoVideoText = texts("NoVideoText", "no_video", "No video right now. Please try again later.",
                               "Hiện chưa có video. Vui lòng thử lại sau.");
    dialog.NoInternetText = texts("NoInternetText", "no_internet", "No internet connection. Please check your network.",
                                  "Không có kết nối mạng. Vui lòng kiểm tra lại.");
    // Selects the starting message, and has to come after both text fields are set. False stands
    // for the no-video case; the previews pass true for the missing connection.
    dialog.SetInternetText(false);
    Ref<reef::NoVideoDialog> ref(&dialog);
    WideButton(panel.transform(), "OK", "button_wide_blue", {0, -150}, "OK", "OK", [ref] {
        if (reef::NoVideoDialog* d = ref.Get()) d->OnOKButton();
    });
    PopIn(panel);
    return &root;
}

// ---- preview scenes -----------------------------------------------------------------------------

/// Opens one dialog through its component once the scene has started, for a picture of it.
class DialogPreview : public engine::Component {
public:
    // One of the names in kDialogPreviews, set right after the component is added. A name that
    // matches no branch in Open shows nothing.
    std::string which;
    void Update() override {
        if (m_done) return;
        reef::MainManager* main = Registered<reef::MainManager>();
        if (!main || !main->IsInitialised()) return;
        // Frames count only once the controller has initialised, so the dialog opens on the third
        // such update. The done flag is set before opening, so it is tried once even if a service
        // turns out to be missing.
        if (++m_frames < kSettleFrames) return;
        m_done = true;
        Open(*main);
    }

private:
    static constexpr int kSettleFrames = 3;
    template <class T>
    static T* Registered() {
        // Asks whether the service is registered before fetching it, so callers get null for an
        // absent one and have to test for it.
        return reef::ServiceManager::ServiceAvailable<T>() ? reef::ServiceManager::GetService<T>() : nullptr;
    }
    void Open(reef::MainManager& main) {
        DialogManager* dialogs = Registered<DialogManager>();
        if (which == "Offline") {
            // Three hours away, paid as at a scene start.
            if (reef::GameData* record = Registered<reef::GameData>())
                record->SetDateLastPlayed(reef::DateTime::Now().AddSeconds(-3 * 3600));
            // Runs after the last-played date has been moved back 10800 seconds, since the check
            // is meant to find that absence.
            if (auto* regen = Registered<reef::CoinRegenController>()) regen->CheckOfflineCoin();
        } else if (which == "NotEnoughGold" && dialogs) {
            dialogs->ShowDialog("", DialogManager::kNotEnoughGold, -1);
        } else if (which == "NotEnoughItem" && dialogs) {
            dialogs->ShowDialog("", DialogManager::kNotEnoughItem, 0);
        } else if (which == "OldNotEnough" && dialogs) {
            dialogs->ShowDialog(reef::GameVariables::Pick("Not enough coin.", "Không đủ xu"), DialogManager::kOldNotEnough, -1);
        } else if (which == "NoVideo" || which == "NoInternet") {
            main.ShowNoVideoDialog(which == "NoInternet");
        } else if (which == "Rating" || which == "Feedback") {
            // The prompt is created by this call and only then looked up, so the order matters. If
            // it has not registered itself by the next line, the preview stops there.
            main.OnRatingAppUI();
            auto* prompt = Registered<reef::RatingAppManager>();
            if (!prompt) return;
            // These are indexes and not star counts: 3 presses the fourth star and 2 the third.
            // The rating picture stops at the lit stars, while the feedback one goes on to confirm
            // the choice.
            const int stars = which == "Rating" ? 3 : 2;
            if (engine::Button* star = prompt->ButtonRating.size() > static_cast<size_t>(stars)
                                           ? prompt->ButtonRating[static_cast<size_t>(stars)].Get()
                                           : nullptr)
                prompt->OnBtnClick(*star);
            if (which == "Feedback") prompt->OnRatedClick();
        } else if (which == "Relic") {
            // The Ancient Copper at its top level, and the next tick pays its bonus.
            reef::GameData* record = Registered<reef::GameData>();
            auto* regen = Registered<reef::CoinRegenController>();
            if (!record || !regen) return;
            engine::PlayerPrefs::SetInt("HunterLevel", record->GetExpeditionLevel(0));
            record->SetExpeditionLevel(5, reef::CoinRegenController::kAncientCopper);
            // The bonus is checked again after the level is written, so that the controller works
            // from the new level when the shortened countdown runs out.
            regen->CheckBonus();
            regen->counter = 1;
        }
    }
    int m_frames = 0;
    bool m_done = false;
};

}  // namespace

// Registers one scene per preview name. The templates come first because the rating and no-video
// previews depend on them. Each scene's builder keeps its own copy of the name and of the game
// scene's builder, as it runs long after this call has returned.
void RegisterDialogPreviewScenes(const std::function<void(engine::Scene&)>& buildGameScene) {
    RegisterDialogTemplates();
    for (const char* which : kDialogPreviews) {
        const std::string name = which;
        engine::Engine::RegisterScene(std::string(kDialogPreviewScene) + name, [buildGameScene, name](engine::Scene& scene) {
            buildGameScene(scene);
            GameObject::Create("DialogPreview")->AddComponent<DialogPreview>().which = name;
        });
    }
}

// Only stores the builder functions under their paths; nothing is built until a template is
// created. Both BuildDialogs and the preview registration call this, so it may run more than once
// with the same paths and functions.
void RegisterDialogTemplates() {
    engine::Engine::RegisterTemplate(kRatingAppTemplate, BuildRatingPrompt);
    // The menu's prompt is the same one; it closes through the menu's controller.
    engine::Engine::RegisterTemplate(kMenuRatingTemplate, BuildRatingPrompt);
    engine::Engine::RegisterTemplate(kNoVideoDialogTemplate, BuildNoVideoDialog);
}

// Adds the coin counter under the gold panel and the dialog box under the HUD canvas, and
// registers the templates on the way. The counter closes its own wake batch before the one for the
// dialogs opens.
void BuildDialogs(reef::MainManager& main, Transform& hudCanvas, Transform& goldPanel) {
    RegisterDialogTemplates();
    BuildCoinCounter(main, goldPanel);

    engine::WakeBatch batch;
    GameObject& holder = Stretch(kDialogManagerObject, hudCanvas);
    // The manager sits on the holder and not on the box, so it stays active while the box is
    // hidden and can open it again.
    auto& dialogs = holder.AddComponent<DialogManager>();
    Ref<DialogManager> ref(&dialogs);
    GameObject& box = Stretch("DialogPanel", holder.transform());
    // The dimmed field is made before the panels, so they lie above it and get their touches
    // first.
    Dim(box.transform());
    dialogs.DialogPanel = &box;
    BuildNotice(dialogs, box.transform(), ref);
    BuildOffers(dialogs, box.transform(), ref);
    BuildOldMessage(dialogs, box.transform(), ref);
    // Hides everything with one switch. The notice, the offer frame and the old message are left
    // active inside, so the box must not be shown without first choosing between them.
    box.SetActive(false);
}

}  // namespace scenes
