/*
 * Draws the full-screen advertisement and passes taps on it back to the ad network. Create builds
 * the whole widget tree once and leaves it inactive; Present dresses it for one kind of ad and
 * activates it, and Hide deactivates it for reuse. The running state of a show lives in the
 * network: Refresh polls it from LateUpdate and copies it into the close button, progress bar and
 * countdown. Taps only call ClickShow or Close on the network, and nothing here hides the overlay
 * in response.
 */
#include "platform/admob/AdOverlay.h"

#include "platform/admob/AdNetwork.h"
#include "platform/admob/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <fmt/format.h>

namespace engine::standin::admob {

namespace {

constexpr Color kBackdrop = Color::Hex(0x020c16, 0.92f);
constexpr Color kPanel = Color::Hex(0x0b4a66);
constexpr Color kGold = Color::Hex(0xffc93c);
constexpr Color kInk = Color::Hex(0x0a2233);
constexpr Color kFoam = Color::Hex(0xe8f7ff);
constexpr Vector2 kPanelSize{1180, 700};

struct Look {
    const char* title;
    const char* tagline;
};

// Interstitial and Banner break out to the shared text after the switch, which also covers a value
// outside the enum. The strings are literals, so the returned pointers stay valid.
Look LookOf(AdKind kind) {
    switch (kind) {
        case AdKind::AppOpen: return {"Welcome back to REEFSHOT", "The reef missed you. Your cannon is loaded!"};
        case AdKind::Rewarded: return {"REEFSHOT", "Watch to the end to earn your reward"};
        case AdKind::RewardedInterstitial: return {"REEFSHOT", "A bonus for watching: stay to the end"};
        case AdKind::Interstitial:
        case AdKind::Banner: break;
    }
    return {"REEFSHOT", "Fourteen kinds of fish. One reef. Dive in!"};
}

}  // namespace

// The component sits on the canvas's own object, so switching that object on or off shows or hides
// everything Build creates. The returned reference is to a component owned by that object.
AdOverlay& AdOverlay::Create(AdNetwork& network) {
    Canvas& canvas = widgets::OverlayCanvas("StandinAdOverlay", AdNetwork::kFullScreenSortingOrder);
    AdOverlay& overlay = canvas.gameObject().AddComponent<AdOverlay>();
    overlay.m_network = &network;
    overlay.m_canvas = &canvas;
    overlay.Build();
    canvas.gameObject().SetActive(false);
    return overlay;
}

void AdOverlay::Build() {
    Transform& root = transform();

    // Every touch lands on the backdrop or the panel: nothing reaches the game behind.
    GameObject& backdrop = widgets::Stretch(root, "Backdrop");
    widgets::Picture(backdrop, "", kBackdrop);

    GameObject& panel = widgets::Element(root, "Panel", {0, 10}, kPanelSize);
    widgets::Picture(panel, "ad_panel", kPanel);
    Button& panelButton = panel.AddComponent<Button>();
    // The whole panel is one large button for the click event, so its press effects are turned
    // off: no transition, and a press scale of 1 keeps its size.
    panelButton.SetTransition(Button::Transition::None);
    panelButton.SetPressScale(1);
    // The network is looked up when the tap comes, not when the listener is added; with a null
    // m_network the tap does nothing. The close button's listener works the same way.
    panelButton.onClick().AddListener([this] {
        if (m_network) m_network->ClickShow();
    });
    Transform& p = panel.transform();

    GameObject& badge = widgets::Element(p, "AdBadge", {-515, 300}, {74, 38});
    widgets::Picture(badge, "", kGold);
    GameObject& badgeText = widgets::Stretch(badge.transform(), "Label");
    widgets::Label(badgeText, "Ad", 26, kInk, true);

    // Kept in a member, like the texts and the bar below, because Present and Refresh change these
    // parts after Build. The backdrop, panel and "Ad" badge stay as built.
    m_testBadge = &widgets::Element(p, "TestBadge", {-395, 300}, {150, 38});
    widgets::Picture(*m_testBadge, "", Color::Hex(0xff5d73));
    GameObject& testText = widgets::Stretch(m_testBadge->transform(), "Label");
    widgets::Label(testText, "Test Ad", 24, Color::White(), true);

    GameObject& title = widgets::Element(p, "Title", {0, 225}, {1100, 130});
    m_title = &widgets::Label(title, "REEFSHOT", 104, kGold, true);
    m_title->SetOutline(6, kInk);
    m_title->SetShadow({0, -6}, Color{0, 0, 0, 0.45f});

    GameObject& tagline = widgets::Element(p, "Tagline", {0, 130}, {1040, 70});
    m_tagline = &widgets::Label(tagline, "", 40, kFoam, true);
    m_tagline->SetOutline(3, kInk);

    m_progressBar = &widgets::Element(p, "Progress", {0, -215}, {800, 22});
    widgets::Picture(*m_progressBar, "", Color::Hex(0x052233, 0.85f));
    GameObject& fill = widgets::Stretch(m_progressBar->transform(), "Fill");
    m_progressFill = &widgets::Picture(fill, "", kGold);
    // A Filled image shows only a fraction of itself, here growing from the left edge, so Refresh
    // just sets an amount from 0 to 1: a fill of 0.5 shows the left half.
    m_progressFill->SetType(Image::Type::Filled);
    m_progressFill->SetFillMethod(FillMethod::Horizontal);
    m_progressFill->SetFillOrigin(FillOrigin::Left);
    m_progressFill->SetRaycastTarget(false);

    GameObject& countdown = widgets::Element(p, "Countdown", {0, -272}, {1040, 56});
    m_countdown = &widgets::Label(countdown, "", 34, kFoam);
    m_countdown->SetOutline(2, kInk);

    GameObject& close = widgets::Element(p, "Close", {520, 290}, {84, 84});
    widgets::Picture(close, "ad_close", Color::Hex(0x06121c, 0.9f));
    m_close = &close.AddComponent<Button>();
    m_close->onClick().AddListener([this] {
        if (m_network) m_network->Close();
    });
    // Without the picture the button would be a plain dark square, so a letter X marks it instead.
    if (!widgets::Art("ad_close")) {
        GameObject& cross = widgets::Stretch(close.transform(), "Label");
        widgets::Label(cross, "X", 48, Color::White(), true);
    }
}

// Needs the widgets that Build made. For the countdown to be right within this call, the network
// must already count the ad as showing; otherwise Refresh returns early and a later LateUpdate
// fills it in.
void AdOverlay::Present(AdKind kind, bool testAd) {
    m_kind = kind;
    Look look = LookOf(kind);
    m_title->SetText(look.title);
    // The app-open title is much longer than "REEFSHOT", so it gets a smaller size.
    m_title->SetFontSize(kind == AdKind::AppOpen ? 72 : 104);
    m_tagline->SetText(look.tagline);
    m_testBadge->SetActive(testAd);
    m_progressBar->SetActive(IsRewardedKind(kind));
    // Forgets the last countdown state so that the text is rewritten for the new ad. Without this,
    // an interstitial closable at once, following an earned rewarded ad, would match the old -2
    // and keep showing "Reward earned!".
    m_shownSeconds = -1;
    gameObject().SetActive(true);
    Refresh();
}

void AdOverlay::Hide() { gameObject().SetActive(false); }

void AdOverlay::LateUpdate() { Refresh(); }

void AdOverlay::Refresh() {
    if (!m_network || !m_network->IsShowing()) return;
    bool rewarded = IsRewardedKind(m_kind);
    bool closable = m_network->IsShowClosable();
    // The button and the bar are updated before the early return below, so they follow the network
    // on every call and not just when the countdown text changes.
    m_close->gameObject().SetActive(closable);
    if (rewarded) m_progressFill->SetFillAmount(m_network->ShowProgress());

    // Rounded up so that the count doesn't reach 0 while time remains: 4.2 seconds left reads 5,
    // and exactly 4.0 reads 4.
    int seconds = static_cast<int>(std::ceil(m_network->ShowSecondsLeft()));
    // Being closable can't stand for "done" on a rewarded ad, which may be closed before its
    // reward is earned, so the two kinds ask different questions.
    bool done = rewarded ? m_network->IsRewardEarned() : closable;
    // -2 marks the finished state, apart from the -1 that Present sets and from a count of 0. The
    // closing text thus gets written even if the last count shown was 0.
    int key = done ? -2 : seconds;
    if (key == m_shownSeconds) return;  // the text only changes once a second
    m_shownSeconds = key;
    if (rewarded) {
        m_countdown->SetText(done ? "Reward earned! Close the ad to collect it."
                                  : fmt::format("Reward in {} s  (closing now skips the reward)", seconds));
    } else {
        m_countdown->SetText(done ? "Thanks for watching. Tap X to return to the reef."
                                  : fmt::format("You can close this ad in {}", seconds));
    }
}

}  // namespace engine::standin::admob
