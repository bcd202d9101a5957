#pragma once
// The fish part of the game scene, as a scene editor would hold it: the fish pool with its
// field corners, the parent the fish are made under, the hunter crest's place and the markers
// its bonus fish circle, and the fish templates "Prefabs/Fish/<kind>" the pool makes fish from.
//
// Sorting orders: the pool gives each new fish the next order from 0 up to
// FishPool::kMaxFishSortingOrder (a catch then leaves it at 1); their stun ring draws at
// kStunOrder and their sparkle at kSparkleOrder, above the nets.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace reef {

class FishPool;

/// World sorting orders of the fish's effects.
inline constexpr int kStunOrder = 45;
inline constexpr int kSparkleOrder = 46;
/// Tag of every fish object.
inline constexpr const char* kFishTag = "Fish";

/// Registers the fourteen fish templates (FishPool::FishTemplatePath). Each fish is a picture
/// with a swim, bonus and death animation, an elliptical trigger on ContactLayers::kFish, its
/// coin and star sparkle, its stun ring and its FishController; the marlin adds its dying
/// picture and SwordFishController. Missing pictures are logged and leave the fish invisible.
/// A later call registers them again (harmless).
void RegisterFishTemplates();

/// Fills the fish hooks (fish/FishLinks.h) whose far side is in the tree: the scene
/// controller's gold, gold position, buttons, wave reward and bonus rounds; the floating texts;
/// the ad policy's interstitial; the VIP fish multiplier; and the controller's hook that
/// un-pauses the pool. Each hook looks its component up at each call.
void LinkFishToScene();

/// Builds the fish layer under `parent` (null: a root of the active scene): registers the
/// templates, links the hooks, and makes the "FishPool" object with its corner markers, its
/// "FishPanel", a "HunterCrest" place at the field's centre and its FishPool::kHunterMarkerCount
/// markers. Returns the pool; the scene may point FishPool::HunterCrest at its own crest.
FishPool& BuildFishLayer(engine::Transform* parent);

}  // namespace reef
