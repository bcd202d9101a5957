// The orthographic camera: pointer positions to world points and back, which camera is the
// main one, and the view it hands the renderer.

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // Both members already exist when this body runs. The tests don't pass render to cameras or
    // sprites, so it is made current here for them.
    CameraTest() { render.MakeCurrent(); }

    // Each call creates its own object. The default size 5 shows 10 world units from top to
    // bottom.
    Camera& MakeCamera(const char* name, Vector3 at = {0, 0, -10}, float size = 5, const char* tag = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (tag) go->SetTag(tag);
        go->transform().SetPosition(at);
        Camera& c = go->AddComponent<Camera>();
        c.SetOrthographicSize(size);
        return c;
    }

    // Declared before engine, so it is built first and outlives it on destruction.
    RenderSystem render{REEFSHOT_BUILD_DIR "/assets"};
    Engine engine;
};

struct CornerCase {
    const char* what;
    Vector3 cameraAt;
    float size;
};

TEST_F(CameraTest, DesignCornersMapToTheVisibleWorldAndBack) {
    const CornerCase cases[] = {
        {"default camera", {0, 0, -10}, 5},
        {"moved camera", {3, -2, -10}, 5},
        {"zoomed in", {0, 0, -10}, 2.5f},
        {"moved and zoomed out", {-7, 4, -10}, 8},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& cam = MakeCamera("cam", c.cameraAt, c.size);
        // The size is half the visible height, so 5 gives a width of 2 * 5 * 1920 / 1080, about
        // 17.78 units.
        const float halfH = c.size, halfW = c.size * 1920.f / 1080.f;
        struct Corner {
            Vector2 design;
            Vector2 world;
        };
        // Design y grows downwards and world y upwards, which is why design y 0 pairs with plus
        // halfH.
        const Corner corners[] = {
            {{0, 0}, {c.cameraAt.x - halfW, c.cameraAt.y + halfH}},        // top-left
            {{1920, 0}, {c.cameraAt.x + halfW, c.cameraAt.y + halfH}},     // top-right
            {{0, 1080}, {c.cameraAt.x - halfW, c.cameraAt.y - halfH}},     // bottom-left
            {{1920, 1080}, {c.cameraAt.x + halfW, c.cameraAt.y - halfH}},  // bottom-right
            {{960, 540}, {c.cameraAt.x, c.cameraAt.y}},                    // centre
        };
        for (const Corner& k : corners) {
            Vector3 w = cam.ScreenToWorld(k.design);
            EXPECT_NEAR(w.x, k.world.x, 1e-4f);
            EXPECT_NEAR(w.y, k.world.y, 1e-4f);
            EXPECT_EQ(w.z, 0);
            Vector2 back = cam.WorldToScreen(w);
            // Looser than the world check because errors grow with the scale: at size 5 one unit
            // is 1080 / 10 = 108 design px.
            EXPECT_NEAR(back.x, k.design.x, 1e-3f);
            EXPECT_NEAR(back.y, k.design.y, 1e-3f);
        }
        Rect r = cam.worldRect();
        EXPECT_NEAR(r.x, c.cameraAt.x - halfW, 1e-4f);
        EXPECT_NEAR(r.height, 2 * halfH, 1e-4f);
        // Each case starts with no camera left from the one before: the object is destroyed and a
        // step run. cam must not be used after this.
        GameObject::Destroy(&cam.gameObject());
        engine.Step(1.0 / 64);
    }
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstActiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("first");
    Camera& second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), &first);
    Camera& tagged = MakeCamera("tagged", {}, 5, Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), &tagged);
    // An inactive object and a disabled component both rule a camera out, which leaves second.
    tagged.gameObject().SetActive(false);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    GameObject::Destroy(&second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);  // destruction requested: no longer a candidate
}

TEST_F(CameraTest, MainCameraDrivesTheRenderView) {
    Sprite sprite;
    sprite.name = "s";
    sprite.rect = {0, 0, 108, 108};
    GameObject* go = GameObject::Create("sprite");
    go->AddComponent<SpriteRenderer>(&sprite);

    Camera& cam = MakeCamera("cam", {0, 0, -10}, 5, Camera::kMainCameraTag);
    cam.SetBackgroundColor(Color::Hex(0x102030));
    // The camera's settings reach render during a step, so each change below is followed by one
    // before it is checked.
    engine.Step(1.0 / 64);
    EXPECT_EQ(render.background, Color::Hex(0x102030));

    // Moved and zoomed: the next frame draws from there.
    cam.transform().SetPosition({2, 1, -10});
    cam.SetOrthographicSize(2.5f);
    engine.Step(1.0 / 64);
    EXPECT_EQ(render.view().center, (Vector2{2, 1}));
    EXPECT_EQ(render.view().orthographicSize, 2.5f);
    DrawList list;
    render.BuildFrame(list);
    ASSERT_EQ(list.Size(), 1u);
    const SpriteDraw& d = list.Commands()[0].sprite;
    // The sprite sits at the origin, 2 units left of and 1 below the camera, so it lands at 960 -
    // 432 = 528 and 540 + 216 = 756.
    EXPECT_NEAR(d.position.x, 960 - 2 * 216, 1e-3f);  // 216 design px per unit at size 2.5
    EXPECT_NEAR(d.position.y, 540 + 216, 1e-3f);
    EXPECT_NEAR(d.size.x, 216, 1e-3f);

    // A camera that is not the main one leaves the view alone.
    MakeCamera("other", {-50, 0, -10}, 1);
    engine.Step(1.0 / 64);
    EXPECT_EQ(render.view().center, (Vector2{2, 1}));
}

TEST_F(CameraTest, SizesThatAreNotPositiveAreRefused) {
    Camera& cam = MakeCamera("cam");
    LogCapture log;
    // NaN and infinity are here because a plain size <= 0 test would let both through. A refused
    // value leaves the 5 from MakeCamera and logs one warning.
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        cam.SetOrthographicSize(bad);
        EXPECT_EQ(cam.orthographicSize(), 5);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

}  // namespace
}  // namespace engine
