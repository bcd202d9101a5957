/*
 * Builds the cannon's objects in code: the bullet template for the world and, on the HUD canvas,
 * the cannon with its laser, the two switch buttons and the weapon screen. Small helpers load art
 * and make pictures, labels and buttons; the builders combine them and store the results in the
 * controllers' fields. BuildCannon runs the builders, and its order matters: BuildCannonObjects
 * fills the gun's sprite list, which BuildWeaponScreen then reads. Without a render system the
 * sprites are null, so code that needs a sprite's size or pivot checks first.
 */
#include "cannon/CannonSceneSetup.h"

#include "cannon/BulletController.h"
#include "cannon/CannonLookups.h"
#include "cannon/GunController.h"
#include "cannon/GunManager.h"
#include "cannon/WeaponController.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fish/ContactLayers.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace reef {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::Transform;
using engine::Vector2;

// World drawing orders: bullets and nets above the fish.
constexpr int kNetOrder = 40;
// Above the nets, so a bullet still in flight is not covered by the open net of another.
constexpr int kBulletOrder = 41;
constexpr int kSparkleOrder = 42;

// HUD layout, canvas pixels from the canvas centre (y up); the screen is 1920 x 1080.
constexpr float kBottomEdge = -540;
// Centred 60 px above the bottom edge; at 96 px a side the button clears that edge by 12 px.
constexpr Vector2 kPrevButton{-160, -480};
constexpr Vector2 kNextButton{160, -480};
/// How far below the cannon the laser gun parks (3 world units = 324 canvas pixels).
constexpr float kLaserParkPx = GunController::kLaserParkDepth * 108.0f;
/// The laser gun's lens, above its hub (laser_gun: 300 px tall, hub at 0.8, lens at 0.15).
constexpr float kLensAboveHub = 300 * (0.8f - 0.15f);
/// The beam reaches past every corner of the screen from the bottom centre.
constexpr Vector2 kBeamSize{120, 1600};
/// The beam's colour before it turns white.
constexpr Color kBeamStartColor{1.0f, 0.55f, 0.6f, 0.85f};

// A null result leaves an object without its picture instead of stopping the build.
const Sprite* Art(const char* name) {
    engine::RenderSystem* system = engine::RenderSystem::Current();
    if (!system) {
        engine::Log::Error("sprite '{}' for the cannon: no render system is running", name);
        return nullptr;
    }
    return system->sprites().Load(name);
}

// Both ends are included and nulls are kept, so picture k sits at index k - first: for 1 to 3,
// net_1 is at 0 and net_3 at 2. The pattern is a parameter, not a compile-time constant, hence
// fmt::runtime.
std::vector<const Sprite*> ArtSet(const char* pattern, int first, int last) {
    std::vector<const Sprite*> out;
    for (int i = first; i <= last; ++i) out.push_back(Art(fmt::format(fmt::runtime(pattern), i).c_str()));
    return out;
}

GameObject* Ui(const std::string& name, Transform* parent, Vector2 at, Vector2 size = {100, 100}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform& rt = *RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return go;
}

/// A picture; only buttons catch the pointer, so decorative pictures never hide a tap.
Image& Picture(GameObject& go, const Sprite* sprite, bool native = true) {
    Image& image = go.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    // Replaces the size given to Ui with the sprite's own. Pass native as false where the layout's
    // size must hold; with a null sprite the Ui size stays too.
    if (native && sprite) image.SetNativeSize();
    return image;
}

Text& Label(GameObject& go, float size, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    Text& text = go.AddComponent<Text>();
    text.SetFontSize(size);
    text.SetAlignment(anchor);
    text.SetBold(true);
    text.SetOutline(3, Color{0.05f, 0.1f, 0.2f, 1});
    text.SetRaycastTarget(false);
    return text;
}

/// A fixed text in both languages.
void Caption(GameObject& go, float size, const char* english, const char* vietnamese) {
    // The label has its text from the start; the Localize beside it gets the label and both
    // versions.
    Text& text = Label(go, size);
    text.SetText(GameVariables::Pick(english, vietnamese));
    Localize& localize = go.AddComponent<Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
}

// Unlike Picture, this leaves the image's raycast setting alone, since the button has to catch the
// pointer. The handler outlives the build, so it must not capture a builder's locals by reference.
Button& MakeButton(GameObject& go, const Sprite* sprite, std::function<void()> onClick) {
    Image& image = go.AddComponent<Image>();
    image.SetSprite(sprite);
    Button& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

// ---- the bullet template ---------------------------------------------------------------------

GameObject* BuildBullet(Transform* parent) {
    GameObject* root = GameObject::Create("Bullet", parent);
    BulletController& bullet = root->AddComponent<BulletController>();

    GameObject* image = GameObject::Create("BulletImage", &root->transform());
    auto& imageRenderer = image->AddComponent<engine::SpriteRenderer>();
    imageRenderer.SetSprite(Art("bullet_1"));
    imageRenderer.SetSortingOrder(kBulletOrder);

    GameObject* web = GameObject::Create("Web", &root->transform());
    // The tag belongs on the net's object rather than the root, because the trigger sits here.
    web->SetTag(ContactTags::kBullet);
    auto& webRenderer = web->AddComponent<engine::SpriteRenderer>();
    const Sprite* net = Art("net_1");
    webRenderer.SetSprite(net);
    webRenderer.SetSortingOrder(kNetOrder);
    auto& trigger = web->AddComponent<engine::CircleCollider2D>();
    // The same rim rule as BulletController::SetLook, which sets the radius again when the look
    // brings a new net. The fixed radius serves only when the picture is missing.
    trigger.SetRadius(net ? BulletController::kNetRimFraction * net->WorldSize().x : 1.05f);
    trigger.SetLayer(ContactLayers::kFishEffects);
    trigger.SetMask(ContactLayers::kFishEffectsMask);
    // Trigger off and net hidden is the resting state that ResetBullet restores: OnFire shows the
    // net, and the trigger goes live only once the net has opened.
    trigger.SetEnabled(false);
    web->SetActive(false);

    GameObject* sparkle = GameObject::Create("ParticleBonus", &root->transform());
    auto& emitter = sparkle->AddComponent<engine::ParticleEmitter>();
    auto& s = emitter.settings();
    s.sprite = Art("sparkle");
    // With lifetimes of 0.2 to 0.4 s, 30 a second keeps roughly 6 to 12 sparkles alive.
    s.rateOverTime = 30;
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.4f;
    s.speedMin = 0.2f;
    s.speedMax = 0.6f;
    s.spread = 360;
    s.startSizeMin = 0.15f;
    s.startSizeMax = 0.3f;
    s.endSize = 0.2f;
    s.endColor = Color{1, 0.9f, 0.4f, 0};
    emitter.SetSortingOrder(kSparkleOrder);
    sparkle->SetActive(false);

    // BulletController reaches its children only through these fields and quietly skips an unset
    // one, so a forgotten line shows up as a missing effect, not as an error.
    bullet.BulletImage = &imageRenderer;
    bullet.Web = &webRenderer;
    bullet.Trigger = &trigger;
    bullet.ParticleBonus = sparkle;
    return root;
}

// ---- the cannon --------------------------------------------------------------------------------

void BuildCannonObjects(GunController& gun, GameObject& cannon) {
    Transform* root = &cannon.transform();
    // Body and laser are siblings under the cannon, so either can be moved or hidden without the
    // other.
    GameObject* body = Ui("GunBody", root, {0, 0}, {0, 0});
    Image& base = Picture(*Ui("CannonBase", &body->transform(), {0, 70}), nullptr);
    Image& head = Picture(*Ui("CannonHead", &body->transform(), {0, 63}), nullptr);
    // A child of the head, so the muzzle point follows when the head turns.
    GameObject* muzzle = Ui("Muzzle", &head.transform(), {0, 160}, {0, 0});

    // Parked out of sight: the hub lies at -540 - 324 = -864, and the art reaches 240 px above it,
    // to -624, still below the screen's edge at -540.
    GameObject* laser = Ui("LaserGun", root, {0, -kLaserParkPx}, {240, 300});
    const Sprite* laserArt = Art("laser_gun");
    Picture(*laser, laserArt);
    // The sprite's pivot counts y from the top, the rect's from the bottom, hence the flip: a hub
    // at 0.8 becomes 0.2. The gun then turns about its hub.
    if (laserArt) RectTransform::Of(*laser)->SetPivot({laserArt->pivot.x, 1 - laserArt->pivot.y});

    GameObject* ray = Ui("LaserRay", &laser->transform(), {0, 0}, kBeamSize);
    // Pivot in the middle of the lower edge, so the beam extends upward from the lens and turns or
    // stretches about that point.
    RectTransform::Of(*ray)->SetPivot({0.5f, 0});
    // Counted from the gun's hub, where its pivot is: 300 * 0.65 = 195 px up is the lens. The
    // circle and star share this point.
    ray->transform().SetLocalPosition({0, kLensAboveHub, 0});
    // Not native size: the picture has to keep kBeamSize to match the collider below.
    Image& rayImage = Picture(*ray, Art("laser_beam"), false);
    rayImage.SetColor(kBeamStartColor);
    ray->SetTag(ContactTags::kLaserGun);
    auto& beam = ray->AddComponent<engine::BoxCollider2D>();
    beam.SetSize(kBeamSize);
    // The box is placed by its centre but the ray's origin is its lower edge; an offset of 800
    // makes the box cover 0 to 1600 above the lens.
    beam.SetOffset({0, kBeamSize.y / 2});
    beam.SetLayer(ContactLayers::kFishEffects);
    beam.SetMask(ContactLayers::kFishEffectsMask);
    // Off along with the hidden effects below, so a parked laser catches nothing.
    beam.SetEnabled(false);

    GameObject* circle = Ui("LaserCircle", &laser->transform(), {0, 0}, {256, 256});
    circle->transform().SetLocalPosition({0, kLensAboveHub, 0});
    Image& circleImage = Picture(*circle, Art("laser_circle"));
    GameObject* star = Ui("LaserStar", &laser->transform(), {0, 0}, {256, 256});
    star->transform().SetLocalPosition({0, kLensAboveHub, 0});
    Image& starImage = Picture(*star, Art("laser_star"));
    for (GameObject* effect : {ray, circle, star}) effect->SetActive(false);
    laser->SetActive(false);

    gun.GunBody = body;
    gun.GunBodyImage = &base;
    gun.GunHeadImage = &head;
    gun.GunHead = muzzle;
    gun.LaserGun = laser;
    gun.LaserRay = &rayImage;
    gun.LaserCircle = &circleImage;
    gun.LaserStar = &starImage;
    gun.LaserCollider = &beam;
    // Cleared so the indices below hold: each level adds its base, then its head. Level 3 has its
    // base at 4 and its head at 5, and the weapon screen relies on this order.
    gun.GunSprite.clear();
    for (int level = 1; level <= GunController::kGunCount; ++level) {
        gun.GunSprite.push_back(Art(fmt::format("cannon_base_{}", level).c_str()));
        gun.GunSprite.push_back(Art(fmt::format("cannon_head_{}", level).c_str()));
    }
}

// ---- the weapon screen -------------------------------------------------------------------------

void BuildWeaponScreen(WeaponController& weapons, GameObject& panel, const std::vector<const Sprite*>& gunSprites,
                       const std::vector<const Sprite*>& clickSprites) {
    Transform* root = &panel.transform();
    // The button handlers hold this Ref rather than the plain pointer, so a press after the screen
    // is gone does nothing.
    Ref<WeaponController> screen(&weapons);

    // Nine cannon buttons in a 3 x 3 grid on the left.
    GameObject* grid = Ui("Cannons", root, {-280, -10}, {480, 480});
    for (int n = 1; n <= GunController::kGunCount; ++n) {
        // Filled row by row from the top left: cannon 1 is at (-150, 150), cannon 6 has row 1 and
        // column 2 and so is at (150, 0).
        const int row = (n - 1) / 3;
        const int col = (n - 1) % 3;
        GameObject* cell = Ui(std::to_string(n), &grid->transform(), {-150.0f + 150 * col, 150.0f - 150 * row}, {136, 136});
        // Reaches 7 px beyond the 136 px slot on each side, which leaves a rim to mark the chosen
        // cannon.
        GameObject* border = Ui("Border", &cell->transform(), {0, 0}, {150, 150});
        Picture(*border, nullptr, false).SetColor(Color{1, 0.85f, 0.25f, 1});
        GameObject* slotObject = Ui("Slot", &cell->transform(), {0, 0}, {136, 136});
        Button& button = MakeButton(*slotObject, nullptr, [screen, cell] {
            if (WeaponController* w = screen.Get()) w->OnBtnChoseGun(*cell);
        });
        slotObject->GetComponent<Image>()->SetColor(Color{0.08f, 0.2f, 0.45f, 1});
        button.SetPressScale(0.92f);
        GameObject* icon = Ui("Icon", &cell->transform(), {0, -6}, {100, 100});
        // The head of cannon n is at 2n - 1 in the base, head order: 1 for the first cannon, 17
        // for the ninth. The bounds check leaves the icon empty if the list is short.
        Picture(*icon, n * 2 - 1 < static_cast<int>(gunSprites.size()) ? gunSprites[static_cast<size_t>(n * 2 - 1)] : nullptr);
        // Scaled down because Picture has replaced the 100 px size with the art's own.
        icon->transform().SetLocalScale({0.45f, 0.45f, 1});
        GameObject* lock = Ui("Lock", &cell->transform(), {0, 0}, {136, 136});
        Picture(*lock, nullptr, false).SetColor(Color{0.02f, 0.04f, 0.1f, 0.6f});
        Caption(*Ui("LockLabel", &lock->transform(), {0, 0}, {136, 50}), 30, "Locked", "Khóa");
        // Starting look only: cannons up to kOpenGuns show no lock, and the first one carries the
        // border.
        lock->SetActive(n > GunManager::kOpenGuns);
        border->SetActive(n == 1);
        // Borders and LockImage grow together, so cannon n is at index n - 1 in both.
        weapons.Borders.emplace_back(border);
        weapons.LockImage.emplace_back(lock);
        // The last cell starts hidden and is handed over separately, but its border and lock stay
        // in the lists, so the indices remain complete.
        if (n == GunController::kGunCount) {
            weapons.GunNumber9 = cell;
            cell->SetActive(false);
        }
    }

    // The preview: base with the head on its mount.
    GameObject* preview = Ui("Preview", root, {260, 130}, {0, 0});
    // The scale applies to the children's offsets too: the head's 80 px above the body shows as
    // 64.
    preview->transform().SetLocalScale({0.8f, 0.8f, 1});
    weapons.GunBody = &Picture(*Ui("Body", &preview->transform(), {0, -20}), nullptr);
    weapons.GunHead = &Picture(*Ui("Head", &preview->transform(), {0, 60}), nullptr);

    // Levels and prices of an open cannon.
    const Sprite* buyLook = clickSprites.empty() ? nullptr : clickSprites[0];
    // The unlock panel below takes the same place and size, so only one of the two should be
    // visible at a time.
    GameObject* buy = Ui("BuyPanel", root, {260, -150}, {600, 300});
    Text& power = Label(*Ui("PowerText", &buy->transform(), {-140, 50}, {300, 60}), 38, engine::TextAnchor::MiddleLeft);
    Text& speed = Label(*Ui("SpeedText", &buy->transform(), {-140, -80}, {300, 60}), 38, engine::TextAnchor::MiddleLeft);
    GameObject* buyPower = Ui("BuyPowerButton", &buy->transform(), {160, 50}, {288, 96});
    Button& powerButton = MakeButton(*buyPower, buyLook, [screen] {
        if (WeaponController* w = screen.Get()) w->OnBuyPower();
    });
    Text& powerCost = Label(*Ui("Label", &buyPower->transform(), {0, 0}, {260, 80}), 32);
    GameObject* buySpeed = Ui("BuySpeedButton", &buy->transform(), {160, -80}, {288, 96});
    Button& speedButton = MakeButton(*buySpeed, buyLook, [screen] {
        if (WeaponController* w = screen.Get()) w->OnBuySpeed();
    });
    Text& speedCost = Label(*Ui("Label", &buySpeed->transform(), {0, 0}, {260, 80}), 32);

    // The unlock offer of a locked cannon.
    GameObject* unlock = Ui("UnlockPanel", root, {260, -150}, {600, 300});
    Text& unlockGold = Label(*Ui("UnLockGold", &unlock->transform(), {0, 50}, {560, 70}), 42);
    GameObject* unlockButton = Ui("UnlockButton", &unlock->transform(), {0, -80}, {288, 96});
    Button& unlockPress = MakeButton(*unlockButton, buyLook, [screen] {
        if (WeaponController* w = screen.Get()) w->OnBtnUnlock();
    });
    Caption(*Ui("Label", &unlockButton->transform(), {0, 0}, {260, 80}), 34, "Unlock", "Mở khóa");
    // Hidden at first, which leaves the buy panel showing.
    unlock->SetActive(false);

    weapons.GunSprites = gunSprites;
    weapons.ClickSprites = clickSprites;
    weapons.PowerText = &power;
    weapons.SpeedText = &speed;
    weapons.PowerCostText = &powerCost;
    weapons.SpeedCostText = &speedCost;
    weapons.BuyPowerButton = &powerButton;
    weapons.BuySpeedButton = &speedButton;
    weapons.UnlockButton = &unlockPress;
    weapons.BuyPanel = {buy};
    weapons.UnlockPanel = unlock;
    weapons.UnLockGold = &unlockGold;
}

/// The shop dialog, until the shop brings its own: a framed panel with a title and a close button.
GameObject* BuildShopPanel(Transform* hudCanvas) {
    GameObject* shop = Ui("ShopUI", hudCanvas, {0, 0}, {1100, 760});
    Picture(*shop, Art("panel_large"), false).SetRaycastTarget(true);  // the panel takes its taps
    Caption(*Ui("Title", &shop->transform(), {0, 320}, {600, 80}), 52, "Weapons", "Vũ khí");
    GameObject* close = Ui("CloseButton", &shop->transform(), {500, 330}, {96, 96});
    // The main manager is looked up at each press, not now, so the shop can be built before it is
    // registered; without one the press does nothing.
    MakeButton(*close, Art("button_close"), [] {
        if (MainManager* main = cannon::Registered<MainManager>()) main->OnCloseShopUI().Forget();
    });
    shop->SetActive(false);
    return shop;
}

}  // namespace

void RegisterCannonTemplates() {
    // The check makes repeated calls harmless, so BuildCannon can register the template itself
    // even if it was registered earlier.
    if (!engine::Engine::HasTemplate(kBulletTemplate)) engine::Engine::RegisterTemplate(kBulletTemplate, BuildBullet);
}

CannonScene BuildCannon(Transform* worldParent, Transform* hudCanvas, Transform* shopPanel) {
    RegisterCannonTemplates();
    CannonScene made;
    // Held until the function returns, so the fields assigned after each AddComponent are filled
    // in before the components wake.
    engine::WakeBatch batch;  // everything below wakes together, in creation order

    // Created first, so it wakes ahead of the gun and the weapon screen that refer to it.
    made.gunManager = &GameObject::Create("GunManager", worldParent)->AddComponent<GunManager>();
    made.sound = &SoundManager::Create();

    made.bulletSprites = ArtSet("bullet_{}", 1, 3);
    made.webSprites = ArtSet("net_{}", 1, 3);
    made.clickSprites = {Art("button_wide_green"), Art("button_wide_green_pressed"), Art("button_wide_gray")};

    // Bullets live in the world while the cannon sits on the HUD canvas, so they need a parent of
    // their own.
    GameObject* bullets = GameObject::Create("BulletPanel", worldParent);
    GameObject* cannon = Ui("Cannon", hudCanvas, {0, kBottomEdge}, {0, 0});
    GunController& gun = cannon->AddComponent<GunController>();
    BuildCannonObjects(gun, *cannon);
    gun.m_gunManager = made.gunManager;
    gun.BulletPanel = bullets;
    // The template's name, not an object; it was registered at the top of this function.
    gun.BulletObject = kBulletTemplate;
    gun.BulletSprites = made.bulletSprites;
    gun.WebSprites = made.webSprites;
    made.gun = &gun;

    // As on the weapon screen, the handlers must survive the gun being destroyed before the
    // buttons.
    Ref<GunController> ref(&gun);
    Button& prev = MakeButton(*Ui("PreviousGun", hudCanvas, kPrevButton, {96, 96}), Art("button_prev"), [ref] {
        if (GunController* g = ref.Get()) g->OnBtnPreviousGunLevel();
    });
    Button& next = MakeButton(*Ui("NextGun", hudCanvas, kNextButton, {96, 96}), Art("button_next"), [ref] {
        if (GunController* g = ref.Get()) g->OnBtnNextGunLevel();
    });
    made.changeGunButtons = {&prev, &next};

    // made.shopPanel is assigned only for a shop built here; a panel passed in is used as the
    // tab's parent but not reported back.
    if (!shopPanel) {
        made.shopPanel = BuildShopPanel(hudCanvas);
        shopPanel = &made.shopPanel->transform();
    }
    // The tab starts hidden inside the (hidden) shop, so it wakes when the shop first opens.
    GameObject* tab = Ui("WeaponTab", shopPanel, {0, -40}, {1000, 560});
    WeaponController& weapons = tab->AddComponent<WeaponController>();
    weapons.m_gunManager = made.gunManager;
    // Must come after BuildCannonObjects: before it gun.GunSprite is not yet filled, and the icons
    // would have no heads to show.
    BuildWeaponScreen(weapons, *tab, gun.GunSprite, made.clickSprites);
    made.weapons = &weapons;
    made.weaponPanel = tab;
    return made;
}

}  // namespace reef
