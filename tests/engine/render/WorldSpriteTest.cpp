// Sprite renderers as the frame sees them: where a quad lands for a known transform, which
// renderers draw, and in which order among themselves and other layers.

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldSpriteLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A power of two, so the step is exact in binary. The tests step mainly to let destroyed objects
// go.
constexpr double kStep = 1.0 / 64.0;

// Only the fields that placement needs are set. World size is the rect divided by the pixels per
// unit, so 216 x 108 at 108 gives 2 x 1 units.
Sprite MakeSprite(std::string name, float w, float h, Vector2 pivot = {0.5f, 0.5f},
                  float ppu = Sprite::kDefaultPixelsPerUnit) {
    Sprite s;
    s.name = std::move(name);
    s.rect = {0, 0, w, h};
    s.pivot = pivot;
    s.pixelsPerUnit = ppu;
    return s;
}

class WorldSpriteTest : public ::testing::Test {
protected:
    // Add hands its renderers no render system, so this one has to be current before the first of
    // them is created. The constructor body runs once all members exist, the engine included.
    WorldSpriteTest() { render.MakeCurrent(); }

    // Puts a renderer on a new object of its own. The position is a world position even under a
    // parent; a test that wants a local one sets it afterwards. The reference is good only until
    // the object is destroyed.
    SpriteRenderer& Add(const std::string& name, const Sprite* sprite, Vector3 at = {}, int order = 0,
                        Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(at);
        auto& r = go->AddComponent<SpriteRenderer>(sprite);
        r.SetSortingOrder(order);
        return r;
    }

    // Builds a frame without stepping the engine, so a change to a transform, flag or order has to
    // show in the very next frame.
    DrawList Frame() {
        DrawList list;
        render.BuildFrame(list);
        return list;
    }

    /// The sprite names of the frame's sprite commands, in draw order ("#" for other commands).
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        // Kept in a local so that the commands outlive the loop; looping over Commands() of a
        // temporary could read a list already destroyed.
        DrawList list = Frame();
        for (const DrawCommand& c : list.Commands())
            names.push_back(c.kind == DrawKind::Sprite ? c.sprite.sprite->name : "#");
        return names;
    }

    // The render system outlives the engine, as in the host: renderers leave their layers
    // while the engine tears its objects down.
    RenderSystem render{REEFSHOT_BUILD_DIR "/assets"};
    Engine engine;
    Sprite wide = MakeSprite("wide", 216, 108);                    // 2 x 1 world units
    // The pivot lies off centre so that mirroring shows: 0.25 becomes 0.75, while a centred pivot
    // would stay 0.5 either way.
    Sprite offCentre = MakeSprite("offCentre", 216, 108, {0.25f, 0.5f});
    Sprite dense = MakeSprite("dense", 216, 108, {0.5f, 0.5f}, 54);  // 4 x 2 world units
};

// ---- placement -----------------------------------------------------------------------------

struct PlacementCase {
    const char* what;
    const char* sprite;
    Vector3 position;
    // In degrees, counter-clockwise, as is the wanted rotation.
    float rotation;
    Vector3 scale;
    // The renderer's own flags. They combine with the sign of the scale, so two mirrorings on one
    // axis cancel.
    bool flipX, flipY;
    // In design pixels, with y pointing down and the world origin at (960, 540).
    Vector2 wantPosition;
    // Stays positive under a negative scale; the mirroring goes into the wanted flips instead.
    Vector2 wantSize;
    float wantRotation;
    bool wantFlipX, wantFlipY;
    Vector2 wantPivot;
};

TEST_F(WorldSpriteTest, QuadFollowsTransformSpriteSizeAndFlips) {
    // At the default view one world unit is 108 design pixels. Position (1, 2) thus lands at 960 +
    // 108 = 1068 and 540 - 216 = 324. The dense sprite is 216 / 54 = 4 units wide, hence 432
    // pixels, and a y scale of -2 turns a height of 108 into 216 with flipY set.
    const PlacementCase cases[] = {
        {"identity at the origin", "wide", {0, 0, 0}, 0, {1, 1, 1}, false, false, {960, 540}, {216, 108}, 0, false, false, {0.5f, 0.5f}},
        {"world y up is design y down", "wide", {1, 2, 0}, 0, {1, 1, 1}, false, false, {1068, 324}, {216, 108}, 0, false, false, {0.5f, 0.5f}},
        {"counter-clockwise stays counter-clockwise", "wide", {0, 0, 0}, 30, {1, 1, 1}, false, false, {960, 540}, {216, 108}, 30, false, false, {0.5f, 0.5f}},
        {"scale multiplies the size", "wide", {0, 0, 0}, 0, {2, 0.5f, 1}, false, false, {960, 540}, {432, 54}, 0, false, false, {0.5f, 0.5f}},
        {"pixels per unit sets the world size", "dense", {0, 0, 0}, 0, {1, 1, 1}, false, false, {960, 540}, {432, 216}, 0, false, false, {0.5f, 0.5f}},
        {"negative x scale mirrors about the pivot", "offCentre", {0, 0, 0}, 0, {-1, 1, 1}, false, false, {960, 540}, {216, 108}, 0, true, false, {0.75f, 0.5f}},
        {"negative x scale keeps the turn", "offCentre", {0, 0, 0}, 30, {-1, 1, 1}, false, false, {960, 540}, {216, 108}, 30, true, false, {0.75f, 0.5f}},
        {"negative y scale flips vertically", "wide", {0, 0, 0}, 0, {1, -2, 1}, false, false, {960, 540}, {216, 216}, 0, false, true, {0.5f, 0.5f}},
        {"flipX mirrors about the pivot", "offCentre", {0, 0, 0}, 0, {1, 1, 1}, true, false, {960, 540}, {216, 108}, 0, true, false, {0.75f, 0.5f}},
        {"flipX and a mirroring scale cancel", "offCentre", {0, 0, 0}, 0, {-1, 1, 1}, true, false, {960, 540}, {216, 108}, 0, false, false, {0.25f, 0.5f}},
        {"flipY alone", "wide", {0, 0, 0}, 0, {1, 1, 1}, false, true, {960, 540}, {216, 108}, 0, false, true, {0.5f, 0.5f}},
    };
    const Sprite* sprites[] = {&wide, &offCentre, &dense};
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sprite* sprite = nullptr;
        for (const Sprite* s : sprites)
            if (s->name == c.sprite) sprite = s;
        SpriteRenderer& r = Add("s", sprite, c.position);
        r.transform().SetLocalRotation(c.rotation);
        r.transform().SetLocalScale(c.scale);
        r.SetFlipX(c.flipX);
        r.SetFlipY(c.flipY);

        DrawList list = Frame();
        ASSERT_EQ(list.Size(), 1u);
        // Refers into the list, which must stay alive until the checks below are done.
        const SpriteDraw& d = list.Commands()[0].sprite;
        EXPECT_EQ(d.sprite, sprite);
        EXPECT_NEAR(d.position.x, c.wantPosition.x, 1e-3f);
        EXPECT_NEAR(d.position.y, c.wantPosition.y, 1e-3f);
        EXPECT_NEAR(d.size.x, c.wantSize.x, 1e-3f);
        EXPECT_NEAR(d.size.y, c.wantSize.y, 1e-3f);
        EXPECT_NEAR(d.rotation, c.wantRotation, 1e-3f);
        EXPECT_EQ(d.flipX, c.wantFlipX);
        EXPECT_EQ(d.flipY, c.wantFlipY);
        EXPECT_NEAR(d.pivot.x, c.wantPivot.x, 1e-6f);
        EXPECT_NEAR(d.pivot.y, c.wantPivot.y, 1e-6f);
        // Destruction takes effect during the step. Without it the old quad would still be in the
        // next case's frame and the size check would fail.
        GameObject::Destroy(&r.gameObject());
        engine.Step(kStep);
    }
}

TEST_F(WorldSpriteTest, ChildOfTurnedParentTakesTheWorldTransform) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    // Add leaves the child at the world origin; the local position set next replaces that.
    SpriteRenderer& child = Add("child", &wide, {}, 0, &parent->transform());
    child.transform().SetLocalPosition({1, 0, 0});  // two units up once turned and scaled

    DrawList list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    const SpriteDraw& d = list.Commands()[0].sprite;
    // The local offset (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by the parent to (1,
    // 2), so x is one unit right of the centre and y two units up. The parent's scale also doubles
    // the size to 432 x 216.
    EXPECT_NEAR(d.position.x, 960 + 108, 1e-3f);
    EXPECT_NEAR(d.position.y, 540 - 216, 1e-3f);
    EXPECT_NEAR(d.rotation, 90, 1e-3f);
    EXPECT_NEAR(d.size.x, 432, 1e-3f);
    EXPECT_NEAR(d.size.y, 216, 1e-3f);

    // Moving the parent moves the drawn child (the cached placement follows the transform).
    parent->transform().SetPosition({-1, 0, 0});
    // Neither the child is touched nor the engine stepped between the two frames, so a placement
    // kept from the first one would fail here.
    list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_NEAR(list.Commands()[0].sprite.position.x, 960 - 108, 1e-3f);
}

TEST_F(WorldSpriteTest, LookOptionsReachTheDrawCommand) {
    SpriteRenderer& r = Add("s", &wide);
    // Every colour channel but the last differs from the others, so most mix-ups between channels
    // would show.
    r.SetColor({1, 0.5f, 0.25f, 0.5f});
    r.SetGrey(true);
    r.SetBlendMode(BlendMode::Additive);
    DrawList list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    const SpriteDraw& d = list.Commands()[0].sprite;
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(d.tint, (Color{1, 0.5f, 0.25f, 0.5f}));
    EXPECT_TRUE(d.grey);
    EXPECT_EQ(d.blend, BlendMode::Additive);
}

// ---- what draws ----------------------------------------------------------------------------

TEST_F(WorldSpriteTest, OnlyActiveEnabledVisibleRenderersDraw) {
    // Only "b" hangs under this object, so switching the parent off has to hide a renderer whose
    // own object is still active.
    GameObject* parent = GameObject::Create("parent");
    SpriteRenderer& a = Add("a", &wide);
    SpriteRenderer& b = Add("b", &offCentre, {}, 0, &parent->transform());
    SpriteRenderer& c = Add("c", &dense);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"wide", "offCentre", "dense"}));

    a.gameObject().SetActive(false);
    parent->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"dense"}));

    c.SetEnabled(false);
    EXPECT_TRUE(Drawn().empty());

    // Back on: each takes its creation place again, not the end of the list.
    c.SetEnabled(true);
    parent->SetActive(true);
    a.gameObject().SetActive(true);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"wide", "offCentre", "dense"}));

    // Three further ways to draw nothing, one per renderer: hidden, fully transparent, and without
    // a sprite. The objects stay active and the components enabled.
    b.SetVisible(false);
    a.SetColor({1, 1, 1, 0});
    c.SetSprite(nullptr);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldSpriteTest, DestroyedRenderersLeaveAndEmptyLayersGo) {
    // Orders 3 and 5 put the two renderers in separate world layers.
    SpriteRenderer& a = Add("a", &wide, {}, 3);
    Add("b", &wide, {}, 5);
    ASSERT_NE(WorldSpriteLayer::Find(render, 3), nullptr);
    EXPECT_EQ(WorldSpriteLayer::Find(render, 3)->size(), 1u);
    // No other kind of layer has been added, so both counts must agree.
    EXPECT_EQ(render.LayerCount(), WorldSpriteLayer::LayerCount(render));
    GameObject::Destroy(&a.gameObject());
    engine.Step(kStep);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"wide"}));
    // Loops over a copy of the root list, since destroying objects may change the original while
    // it is being walked.
    for (GameObject* root : std::vector<GameObject*>(engine.activeScene().rootObjects())) GameObject::Destroy(root);
    engine.Step(kStep);
    // With nothing left to draw the world layers leave the render system.
    EXPECT_EQ(render.LayerCount(), 0u);
    EXPECT_EQ(WorldSpriteLayer::LayerCount(render), 0u);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldSpriteTest, SpritesWhollyOffScreenAreCulled) {
    // The design area spans x in [-8.89, 8.89] and y in [-5, 5] world units at the default view.
    Add("inside", &wide, {0, 0, 0});
    Add("far right", &wide, {20, 0, 0});
    Add("over the right edge", &wide, {9.5f, 0, 0});  // spans 8.5 .. 10.5
    Add("below", &wide, {0, -5.6f, 0});               // spans -6.1 .. -5.1
    // Culling has to use the turned extent: the flat quad would lie wholly above the top edge at
    // 5, while the upright one reaches down to 4.8.
    SpriteRenderer& turned = Add("turned over the top", &wide, {0, 5.8f, 0});  // flat: 5.3 .. 6.3
    turned.transform().SetLocalRotation(90);                                     // upright: 4.8 .. 6.8
    DrawList list = Frame();
    std::vector<Vector2> drawn;
    for (const DrawCommand& c : list.Commands()) drawn.push_back(c.sprite.position);
    // The three left are "inside", "over the right edge" and the turned one, in creation order.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(drawn[0].x, 960, 1e-3f);
    EXPECT_NEAR(drawn[1].x, 960 + 9.5f * 108, 1e-2f);
    EXPECT_NEAR(drawn[2].y, 540 - 5.8f * 108, 1e-2f);

    // A camera over there brings the far sprite in.
    GameObject* cam = GameObject::Create("Main Camera");
    // At x = 18 the view covers about 9.11 to 26.89. The far sprite spans 19 to 21 and the edge
    // one 8.5 to 10.5, so both show, while the three at x = 0 drop out on the left.
    cam->transform().SetPosition({18, 0, -10});
    cam->AddComponent<Camera>();
    engine.Step(kStep);
    list = Frame();
    ASSERT_EQ(list.Size(), 2u);  // "far right", then "over the right edge" (creation order)
    EXPECT_NEAR(list.Commands()[0].sprite.position.x, 960 + 2 * 108, 1e-2f);
    EXPECT_NEAR(list.Commands()[1].sprite.position.x, 960 - 8.5f * 108, 1e-2f);
}

// ---- order ---------------------------------------------------------------------------------

/// A layer of another kind (a canvas stands in the real game) that draws one rectangle.
class MarkerLayer : public IRenderLayer {
public:
    explicit MarkerLayer(int order) : m_order(order) {}
    int sortingOrder() const override { return m_order; }
    // A rectangle is not a sprite command, so Drawn() reports this layer as "#".
    void Render(DrawList& out, const CameraView&) override { out.AddRect({0, 0, 10, 10}, Color::Black()); }

private:
    int m_order;
};

TEST_F(WorldSpriteTest, SortingOrderFirstThenCreationOrderAmongOtherLayers) {
    MarkerLayer marker(1);
    render.AddLayer(&marker);
    Sprite s[] = {MakeSprite("A", 10, 10), MakeSprite("B", 10, 10), MakeSprite("C", 10, 10), MakeSprite("D", 10, 10),
                  MakeSprite("E", 10, 10)};
    // The sorting orders are mixed against the creation order, so sorting by creation alone would
    // give a different result.
    SpriteRenderer& a = Add("A", &s[0], {}, 1);
    Add("B", &s[1], {}, 0);
    Add("C", &s[2], {}, 1);
    Add("D", &s[3], {}, 0);
    Add("E", &s[4], {}, 2);
    // The marker's layer was added before the order-1 world layer, so it draws first among equals.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"B", "D", "#", "A", "C", "E"}));

    // Changing the order of a live renderer moves it to another world layer, here one below all
    // the others.
    a.SetSortingOrder(-1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"A", "B", "D", "#", "C", "E"}));
    // On its return A must take its place by creation, ahead of C; simply joining the end of the
    // layer would give C, A.
    a.SetSortingOrder(1);  // back behind C, made after it
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"B", "D", "#", "A", "C", "E"}));
    // The marker is a local that dies before the render system, so its pointer has to be taken out
    // first. The checks above are EXPECTs, which do not return early and so cannot skip this call.
    render.RemoveLayer(&marker);
}

TEST_F(WorldSpriteTest, SortingOrderSetBeforeWakingIsUsed) {
    Sprite s[] = {MakeSprite("A", 10, 10), MakeSprite("B", 10, 10)};
    {
        // The inner braces end the batch, and with it the wait to wake, before the frame is built.
        // Both orders are set while the components are still asleep, so waking has to pick up 4
        // and 2 rather than the default.
        WakeBatch batch;  // as a scene builder does: components wake together at the end
        GameObject* a = GameObject::Create("A");
        a->AddComponent<SpriteRenderer>(&s[0]).SetSortingOrder(4);
        GameObject* b = GameObject::Create("B");
        b->AddComponent<SpriteRenderer>(&s[1]).SetSortingOrder(2);
    }
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"B", "A"}));
}

// ---- sprites by name -----------------------------------------------------------------------

TEST_F(WorldSpriteTest, LoadSpriteByNameFromTheAssets) {
    SpriteRenderer& r = Add("square", nullptr);
    ASSERT_TRUE(r.LoadSprite("test_square"));
    ASSERT_NE(r.sprite(), nullptr);
    // The renderer points at the library's own sprite, not at a copy.
    EXPECT_EQ(r.sprite(), render.sprites().Find("test_square"));
    DrawList list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_NEAR(list.Commands()[0].sprite.size.x, 64, 1e-3f);  // 64 px at the default 108 px per unit

    // Must exist before the failing load in order to catch the error it logs.
    LogCapture log;
    EXPECT_FALSE(r.LoadSprite("no_such_sprite"));
    // A failed load clears the sprite set earlier, so the renderer draws nothing rather than the
    // old picture.
    EXPECT_EQ(r.sprite(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such_sprite"));
    EXPECT_TRUE(Drawn().empty());
    EXPECT_THROW(r.RequireSprite("no_such_sprite"), MissingAssetError);
    // After the throw the same renderer can still be given a sprite that exists.
    r.RequireSprite("test_square");
    EXPECT_EQ(r.sprite(), render.sprites().Find("test_square"));
}

TEST_F(WorldSpriteTest, WorldBoundsCoverTheTurnedQuad) {
    SpriteRenderer& r = Add("s", &offCentre, {1, 1, 0});  // 2 x 1, pivot a quarter in from the left
    Rect b = r.worldBounds();
    // The pivot sits at (1, 1), a quarter of the 2 unit width from the left edge and half the
    // height from the bottom: 1 - 0.5 = 0.5 on both axes.
    EXPECT_NEAR(b.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.width, 2, 1e-4f);
    EXPECT_NEAR(b.height, 1, 1e-4f);
    r.transform().SetLocalRotation(90);
    b = r.worldBounds();
    // A quarter turn about the pivot sends the span of -0.5 to 1.5 along x into y, giving 0.5 to
    // 2.5, and the height into x, giving 0.5 to 1.5. The corner stays put while width and height
    // swap.
    EXPECT_NEAR(b.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.width, 1, 1e-4f);
    EXPECT_NEAR(b.height, 2, 1e-4f);
    // The sprite's own size ignores the turn: still 2, although the bounds are now only 1 wide.
    EXPECT_NEAR(r.worldSize().x, 2, 1e-5f);
}

}  // namespace
}  // namespace engine
