#pragma once
// Keys for the desktop (a gamepad arrives as the same keys, see SdlEventTranslator): in the game,
// Left/Right turn the cannon, Space fires where it points (held, at the cannon's interval, when
// hold to fire is on), Q/E switch to the previous/next cannon and 1/2/3 use the bomb, bait and
// shock gun where the cannon points; in every scene Escape closes the panel on top, and in the
// game with no panel open it pauses. It also applies battery mode to the scene as it starts.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <unordered_set>
#include <string_view>

namespace engine {
class ParticleEmitter;
}

namespace reef {

class PlayControls : public engine::Component {
public:
    /// Degrees per second the arrow keys turn the cannon.
    static constexpr float kTurnSpeed = 120.0f;
    /// The aim stays between these angles (0 = right, 90 = straight up).
    static constexpr float kMinAim = 8.0f, kMaxAim = 172.0f;
    /// How far along the aim a key shot or item lands, in world units from the cannon.
    static constexpr float kReach = 6.0f;

    struct Binding {
        std::string_view keys;
        std::string_view pad;
        std::string_view english;
        std::string_view vietnamese;
    };
    /// What the keys and buttons do, as --help and the settings panel list them.
    static const std::array<Binding, 6>& Bindings();

    /// Applies battery mode to the scene: its frame rate, the background rule and fewer particles.
    void Start() override;
    void Update() override;

    /// The keys' aim angle in degrees.
    float AimAngle() const { return m_aim; }
    /// Where the keys aim now (world): kReach along the aim from the cannon.
    engine::Vector3 AimPoint() const;

    /// Escape: closes the top panel, or in the game pauses; false when there was nothing to do.
    static bool CloseTopPanelOrPause();

private:
    /// Seconds between looks for emitters made since (battery mode only).
    static constexpr float kThinningInterval = 1.0f;
    void ThinParticles();

    float m_aim = 90.0f;
    bool m_battery = false;
    float m_nextThinning = 0;
    /// Emitters already thinned (each once).
    std::unordered_set<const engine::ParticleEmitter*> m_thinned;
};

}  // namespace reef
