#pragma once
// One bullet of the cannon's pool. The cannon places it at the muzzle, flies it to the tapped
// point and calls OnFire there: the net opens (grows to full size on unscaled time), then its
// trigger, tagged "Bullet", takes part in contacts for a short fade, so every fish it touches
// rolls its catch once; then the bullet goes back to the pool (inactive, ready).
// When a net resets while the tutorial runs, the tutorial's PopupItem is called (CannonLinks).
//
// Scene objects: the bullet's root carries this component; the flying picture, the net (with
// the trigger on the net's object, hidden while the bullet flies) and the bonus sparkle are
// children set up by the template. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace reef {

class BulletController : public engine::Component {
public:
    /// Seconds the net takes to open (unscaled).
    static constexpr float kNetOpenDuration = 0.3f;
    /// Seconds the open net fades out while its trigger is live (unscaled).
    static constexpr float kNetFadeDuration = 0.1f;
    /// The net's rope rim as a fraction of the net picture's width (a circular trigger follows it).
    static constexpr float kNetRimFraction = 0.44f;
    /// The scale the net opens from (its full size is 1).
    static constexpr float kNetStartScale = 0.25f;

    // ---- scene fields (set by the template) -----------------------------------------------------
    /// The net's picture; its object also carries the trigger.
    engine::Ref<engine::SpriteRenderer> Web;
    /// The flying bullet's picture.
    engine::Ref<engine::SpriteRenderer> BulletImage;
    /// The net's trigger, tagged "Bullet"; enabled once the net has opened.
    engine::Ref<engine::Collider2D> Trigger;
    /// Sparkle shown in bonus mode.
    engine::Ref<engine::GameObject> ParticleBonus;

    // ---- state --------------------------------------------------------------------------------
    /// Local resting position in the pool.
    engine::Vector3 originalPosition{0, 71, 0};
    /// The bullet is in the pool and free.
    bool isReady = true;

    void SetReady(bool flag) { isReady = flag; }
    bool GetBoolReady() const { return isReady; }
    /// Shows or hides the bonus sparkle.
    void SetParticle(bool flag);
    /// Opens the net where the bullet is, then returns the bullet to the pool.
    void OnFire();
    /// The look of a cannon group: the flying picture, the net picture (null keeps the current
    /// one; a circular trigger takes the new net's rim) and the scale of the whole bullet.
    void SetLook(const engine::Sprite* bullet, const engine::Sprite* net, float scale);
    /// True from OnFire until the bullet is back in the pool.
    bool IsNetOpen() const { return m_netOpen; }

private:
    void ResetBullet();

    bool m_netOpen = false;
};

}  // namespace reef
