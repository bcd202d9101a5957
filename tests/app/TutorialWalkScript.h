#pragma once
// A new player's way through the first-play tutorial as an input script (screen points of
// 1280 x 720 where the game scene puts each control): the first shot, the item popup, the
// tutorial bait and bomb dragged into the water, the shop's hints, the next cannon, the item set,
// the tutorial wave and its gold, the free upgrade in the shop and the completion popup.

#include <sstream>
#include <string>

namespace tutorialwalk {

/// Screen points (1280 x 720) of the tutorial's controls.
struct Point {
    int x, y;
};
constexpr Point kField{640, 420};
constexpr Point kPopupOk{640, 472};
constexpr Point kPopupLeftOk{549, 467};
constexpr Point kBaitSlot{1218, 470};
constexpr Point kBombSlot{1218, 363};
constexpr Point kShopButton{61, 233};
constexpr Point kShopItemTab{578, 247};
constexpr Point kShopBuy{800, 450};
constexpr Point kShopWeaponTab{441, 247};
constexpr Point kShopUpgrade{845, 460};
constexpr Point kShopClose{917, 173};
constexpr Point kNextGun{747, 680};
constexpr Point kCentre{640, 360};

class Script {
public:
    void Tap(double t, Point p) { Line(t, "tap", p); }
    /// A drag from `from` to `to` in a few moves.
    void Drag(double t, Point from, Point to) {
        Line(t, "down", from);
        for (int i = 1; i <= 4; ++i)
            Line(t + 0.1 * i, "move", {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        Line(t + 0.5, "up", to);
    }
    void End(double t) { m_text << t << " end\n"; }
    std::string Text() const { return m_text.str(); }

private:
    void Line(double t, const char* verb, Point p) { m_text << t << ' ' << verb << ' ' << p.x << ' ' << p.y << '\n'; }
    std::ostringstream m_text;
};

/// The walk's event lines; `end` gets the time its last step has settled.
inline std::string WalkThroughTheTutorial(double& t) {
    Script s;
    s.Tap(1.5, kField);                     // the first shot; its net opens the item popup
    s.Tap(4.0, kPopupOk);                   // the popup's OK: nothing granted
    s.Drag(6.0, kBaitSlot, {750, 420});     // the tutorial bait into the water
    s.Drag(8.5, kBombSlot, {750, 363});     // then the tutorial bomb
    s.Tap(11.0, kShopButton);               // the shop
    s.Tap(13.0, kShopItemTab);
    s.Tap(14.5, kShopBuy);
    s.Tap(16.0, kShopClose);
    s.Drag(18.0, kBombSlot, {750, 363});    // the bomb bought in the shop
    s.Tap(20.5, kNextGun);                  // a stronger cannon
    s.Tap(25.5, kPopupLeftOk);              // the item set's OK, once its delay has passed
    // The tutorial wave runs 30 s and ends when the field is empty; its gold popup's OK is
    // pressed every second until it shows (a press on the water meanwhile is a free shot).
    for (int i = 60; i < 120; ++i) s.Tap(i, kPopupLeftOk);
    s.Tap(120, kShopButton);                // the free upgrade in the shop
    s.Tap(121.5, kShopWeaponTab);
    s.Tap(123, kShopUpgrade);
    s.Tap(124.5, kShopClose);
    s.Tap(127, kCentre);                    // the completion popup
    t = 130;
    return s.Text();
}


}  // namespace tutorialwalk
