#pragma once
// How the bot plays a bonus screen, through its buttons as a player would: the treasure pick's
// chests (any one that can be pressed) and its play-more offer, the wheel's spin, a stop a
// moment after the stop is allowed, and its play-more offer; the exit only when nothing else is
// offered. The golden time needs no button: the bot simply keeps shooting.

namespace engine {
class Button;
class GameObject;
class Random;
}  // namespace engine

namespace reef {

struct BonusRoundMove {
    /// The screen is a bonus round (its move is below; null: wait this frame).
    bool isBonusRound = false;
    engine::Button* tap = nullptr;
};

/// The bot's move on `screen`, drawing any choice from `random`.
BonusRoundMove ChooseBonusRoundMove(engine::GameObject& screen, engine::Random& random);

}  // namespace reef
