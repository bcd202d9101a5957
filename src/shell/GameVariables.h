#pragma once
// Game-wide values that live for the whole run: sound and language switches, the wave clock's
// durations, the per-kind catch counts and the flags by which one scene tells another what is
// showing. The player record loads and saves LANGUAGE, IS_SOUND and FISH_COLLECTION.
// Main-thread only.

#include <array>
#include <string>

namespace reef {

class GameVariables {
public:
    /// Number of fish kinds (0 to 13); every per-kind table has this many entries.
    static constexpr int FISH_KIND_COUNT = 14;
    /// The two values LANGUAGE takes.
    static constexpr const char* ENGLISH = "english";
    static constexpr const char* VIETNAMESE = "vietnamese";

    /// Sound and music on.
    static inline bool IS_SOUND = true;
    /// Current language, "english" or "vietnamese"; anything but "english" reads as Vietnamese.
    static inline std::string LANGUAGE = ENGLISH;
    /// Seconds of a normal wave.
    static inline float STAGE_DURATION = 180.0f;
    /// Seconds of the tutorial wave.
    static inline float STAGE_TUTORIAL_DURATION = 30.0f;
    /// Seconds of the wave-change background wipe.
    static inline float STAGE_CHANGE_DURATION = 4.0f;
    /// Catches per fish kind.
    static inline std::array<int, FISH_KIND_COUNT> FISH_COLLECTION{};
    /// The shop is to be shown or is showing (set by the menu's shop button).
    static inline bool IS_LOAD_SHOP = false;
    /// The rating prompt is showing.
    static inline bool IS_LOAD_RATING = false;
    /// The sound object has been kept across scenes.
    static inline bool IS_KEEP_OBJECT = false;
    /// A VIP, mission or pause-menu panel is showing.
    static inline bool IS_LOAD_DIALOG = false;
    /// A tutorial screen is showing.
    static inline bool IS_LOAD_TUTORIAL = false;
    /// The wave reward is showing.
    static inline bool IS_LOAD_WAVE = false;

    /// The language test used by every text pair: true exactly when LANGUAGE is "english".
    static bool IsEnglish() { return LANGUAGE == ENGLISH; }
    /// `english` when the language is English, else `vietnamese`.
    static const char* Pick(const char* english, const char* vietnamese) { return IsEnglish() ? english : vietnamese; }

    /// Puts every value back to its start-of-run value (tests, and nothing else).
    static void Reset();
};

}  // namespace reef
