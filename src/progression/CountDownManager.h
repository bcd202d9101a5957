#pragma once
// The golden time's count-down in the heads-up display: "mm:ss" in digit slots, counting whole
// seconds from 20 down to 0 over 20 s of game time (it stops while the game is paused). While it
// runs the cannon's isHaveBonus is set by the golden time (BonusMarlinManager::StartCountDown);
// at the end the display hides, isHaveBonus clears and the golden-time object asks the scene
// controller to close it.
//
// Registered in the ServiceManager while it exists, so a further marlin finds it and restarts
// it (MoreCountDown). At most one count runs: every start kills the running one first, so a
// count started during the banner can never end a later one early. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace reef {

class CountDownManager : public engine::Component {
public:
    /// Seconds of a golden time, and of a restart.
    static constexpr int kGoldenSeconds = 20;
    /// Game seconds the count takes from its start value to 0.
    static constexpr float kCountDuration = 20.0f;

    /// The two digits shown for `second`: a one-digit value gets a leading zero; a value of
    /// three or more digits is left as it is (its text in the first slot, the second empty).
    static std::pair<std::string, std::string> Digits(int second);

    // ---- scene fields -----------------------------------------------------------------------
    /// The minutes slot ("00"), the colon, and the two digit slots of the seconds.
    engine::Ref<engine::Text> MinuteText, ColonText, FirstDigit, SecondDigit;
    /// The golden-time object this display belongs to (its close names it to the controller).
    engine::Ref<engine::GameObject> GoldenTimeObject;

    // ---- state ------------------------------------------------------------------------------
    int currentSecond = 0;
    /// The digits shown (the text of each slot).
    std::string firstChar, secondChar;

    void Awake() override;
    void OnDestroy() override;

    /// Shows `second` and counts down from it (StartCount).
    void CountDown(int second);
    /// Kills any running count, then counts `second` down to 0 over kCountDuration of game
    /// time, showing every value; at 0 the golden time ends (see the top of this file).
    void StartCount(int second);
    /// A further marlin: the golden time lasts kGoldenSeconds from now (not added to what was left).
    void MoreCountDown();
    /// A count runs.
    bool IsCounting() const;

private:
    void Show(int second);
    void OnCountEnd();

    engine::Tween m_count;
    bool m_ended = false;
};

}  // namespace reef
