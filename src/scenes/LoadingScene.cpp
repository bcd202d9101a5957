/*
 * Builds the start screen in code as a tree of game objects and hands the parts that change to one
 * LoadingManager component. RegisterLoadingScene only ties the builder to the scene's name. When
 * the builder runs it makes the controller first, keeps a reference to it, and fills in its bar,
 * tip label, tips, cover and duration as each piece comes into being. It leaves the bar empty, the
 * tip blank and the cover inactive, so the opening state is complete without any animation
 * running.
 */
#include "scenes/LoadingScene.h"

#include "scenes/MenuWidgets.h"
#include "scenes/SceneEffects.h"
#include "scenes/TitleArt.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/MobileNotificationManager.h"
#include "shell/LoadingManager.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace scenes::menu;

void BuildLoading(engine::Scene&) {
    GameObject* controller = GameObject::Create("LoadingManager");
    reef::LoadingManager& loading = controller->AddComponent<reef::LoadingManager>();

    GameObject::Create("MobileNotificationManager")->AddComponent<reef::MobileNotificationManager>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>().SetBackgroundColor(Color::Hex(0x06304f));

    engine::Canvas& back = engine::Canvas::Create("Background", -100);
    AddImage(Stretch("Reef", back.transform()), "background_2");
    // Order -50 puts the bubbles between the reef canvas at -100 and the title and bar canvas at
    // 100.
    AddBubbleColumn(SpriteNamed("bubble"), {"Bubbles", {0, -5.2f, 0}, {17, 0.4f}, 7, 0.08f, 0.22f, -50, 31});

    engine::Canvas& ui = engine::Canvas::Create("UI", 100);
    Transform& root = ui.transform();
    BuildTitle(root, {0, 150});

    // The bar, low in the middle, with the tip line under it.
    GameObject& bar = Element("LoadingBar", root, {0.5f, 0}, {0, 250}, {980, 84});
    AddImage(bar, "loading_bar_frame");
    GameObject* fillObject = GameObject::CreateWith<engine::RectTransform>("Fill", &bar.transform());
    auto& rt = *engine::RectTransform::Of(*fillObject);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot on the left edge, the x of -462 below is where the fill starts. It ends at
    // -462 + 924 = 462, so it lies centred in the 980-wide frame with 28 free at each end.
    rt.SetPivot({0, 0.5f});
    rt.SetSizeDelta({924, 44});
    rt.SetAnchoredPosition({-462, 0});
    engine::Image& fill = AddImage(*fillObject, "loading_bar_fill");
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::FillOrigin::Left);
    fill.SetFillAmount(0);
    loading.LoadingPercent = &fill;

    GameObject& caption = Element("Caption", root, {0.5f, 0}, {0, 330}, {600, 56});
    AddLocalizedLabel(caption, "Loading...", "Đang tải...", 40, kTitleText);
    GameObject& tip = Element("Tip", root, {0.5f, 0}, {0, 160}, {1500, 50});
    // The label starts blank because no tip is chosen here; the manager gets both the label and
    // the list of English and Vietnamese pairs.
    loading.TipText = &AddLabel(tip, "", 32, kBodyText, 2);
    loading.Tips = {
        {"Tip: bigger cannons cost more gold per shot, and catch big fish more often.",
         "Mẹo: súng lớn tốn nhiều vàng mỗi phát hơn, nhưng dễ bắt cá lớn hơn."},
        {"Tip: catch the shark to spin the lucky wheel!", "Mẹo: bắt cá mập để quay vòng quay may mắn!"},
        {"Tip: the gift chest refills every 15 minutes.", "Mẹo: rương quà được làm đầy mỗi 15 phút."},
        {"Tip: stay online to collect three gifts a day.", "Mẹo: trực tuyến để nhận ba món quà mỗi ngày."},
    };

    // The cover the scene fades in before the menu loads; it starts clear.
    GameObject& cover = Stretch("Shadow", root);
    engine::Image& coverImage = AddImage(cover, nullptr, true);
    coverImage.SetColor({0, 0.02f, 0.06f, 0});
    // The cover is made last under the root so that it lies over the title, bar and tip. Its alpha
    // is 0 as well, so switching it on does not yet darken anything.
    cover.SetActive(false);
    loading.Shadow = &coverImage;
    loading.Duration = 3.0f;
}

}  // namespace

void RegisterLoadingScene() { engine::Engine::RegisterScene(kLoadingScene, BuildLoading); }

}  // namespace scenes
