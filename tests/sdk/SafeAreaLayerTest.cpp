/*
 * Checks how a layer turns the screen's safe rectangle into the anchors of its panel. A test sets
 * the screen size and safe area first and then calls Panel(), because the layer applies them as it
 * wakes and the anchors can be read with no frame run. The safe rectangle counts y from the top
 * while anchors count it from the bottom, so vertical expectations are flipped. Later screen
 * changes are picked up by running frames.
 */
#include "LayerTestSupport.h"

#include "sdk/SafeAreaLayer.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Ambrix::testing {
namespace {

class SafeAreaLayerTest : public LayerTest {
protected:
    /// A panel under a canvas with the component, flags set before it wakes.
    SafeAreaLayer& Panel(bool mirror = false, bool conformX = true, bool conformY = true, bool log = false) {
        engine::Canvas& canvas = engine::Canvas::Create("Canvas");
        // The batch lives until the return, so the setters below have run by the time the layer
        // wakes and applies the safe area for the first time.
        engine::WakeBatch batch;
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("SafePanel", &canvas.transform());
        SafeAreaLayer& layer = go->AddComponent<SafeAreaLayer>();
        layer.SetMirrorEnabled(mirror);
        layer.SetConformX(conformX);
        layer.SetConformY(conformY);
        layer.SetLogEnabled(log);
        m_panel = engine::RectTransform::Of(*go);
        return layer;
    }
    // Borrowed from the panel's game object; null until Panel() has run.
    engine::RectTransform* m_panel = nullptr;
};

TEST_F(SafeAreaLayerTest, AnchorsFollowTheSafeAreaAsFractionsOfTheScreen) {
    engine::Screen::SetSize(2340, 1080);
    engine::Screen::SetSafeArea({100, 0, 2140, 1030});  // top-left origin: 50 px cut at the bottom
    SafeAreaLayer& layer = Panel();
    (void)layer;
    EXPECT_NEAR(m_panel->anchorMin().x, 100.f / 2340, 1e-5);
    EXPECT_NEAR(m_panel->anchorMin().y, 50.f / 1080, 1e-5);
    // The right edge is x plus width, 100 + 2140 = 2240 px. The area touches the top of the
    // screen, hence the 1 below.
    EXPECT_NEAR(m_panel->anchorMax().x, 2240.f / 2340, 1e-5);
    EXPECT_NEAR(m_panel->anchorMax().y, 1.0, 1e-5);
}

TEST_F(SafeAreaLayerTest, MirroringMakesTheMarginsSymmetric) {
    engine::Screen::SetSize(2340, 1080);
    engine::Screen::SetSafeArea({0, 0, 2200, 1080});
    SafeAreaLayer& layer = Panel(true);
    // The right margin is 2340 - 2200 = 140 px and the left one is 0. The wider one is used on
    // both sides, which leaves 2340 - 2 * 140 = 2060.
    EXPECT_FLOAT_EQ(layer.appliedSafeArea().x, 140);
    EXPECT_FLOAT_EQ(layer.appliedSafeArea().width, 2060);
    EXPECT_NEAR(m_panel->anchorMin().x, 140.f / 2340, 1e-5);
    EXPECT_NEAR(m_panel->anchorMax().x, 2200.f / 2340, 1e-5);
}

TEST_F(SafeAreaLayerTest, WithoutConformingAnAxisSpansTheFullScreen) {
    engine::Screen::SetSize(2340, 1080);
    engine::Screen::SetSafeArea({100, 40, 2140, 1000});
    Panel(false, true, false);
    // The safe area leaves 40 px free above and 1080 - 40 - 1000 = 40 px below, so a conforming y
    // axis would give 40 / 1080 here instead of 0.
    EXPECT_FLOAT_EQ(m_panel->anchorMin().y, 0);
    EXPECT_FLOAT_EQ(m_panel->anchorMax().y, 1);
    EXPECT_GT(m_panel->anchorMin().x, 0);
}

TEST_F(SafeAreaLayerTest, ARotationIsAppliedOnTheNextFrameAndAnUnchangedScreenCostsNothing) {
    engine::Screen::SetSize(2340, 1080);
    engine::Screen::SetSafeArea({100, 0, 2140, 1080});
    SafeAreaLayer& layer = Panel();
    Frame();
    Frame();
    // The one application is the one made on waking; the two frames found the same screen and
    // added none.
    EXPECT_EQ(layer.applyCount(), 1);
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea({0, 100, 1080, 2140});
    Frame();
    EXPECT_EQ(layer.applyCount(), 2);
    EXPECT_NEAR(m_panel->anchorMin().y, 100.f / 2340, 1e-5);
    EXPECT_FLOAT_EQ(m_panel->anchorMin().x, 0);
}

TEST_F(SafeAreaLayerTest, LogsWhatItAppliesWhenAsked) {
    engine::Screen::SetSize(2340, 1080);
    engine::Screen::SetSafeArea({0, 0, 2200, 1080});
    // The capture has to be open before Panel(), since the line is written while the layer wakes.
    engine::LogCapture log;
    Panel(true, true, true, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "New safe area applied to SafePanel: x=140, y=0, w=2060, h=1080 on full extents w=2340, h=1080"));
}

TEST_F(SafeAreaLayerTest, AnObjectWithoutALayoutRectangleIsRefusedAndDestroyed) {
    engine::LogCapture log;
    // Plain Create gives the object no RectTransform, and without a WakeBatch the refusal has
    // already happened when AddComponent returns.
    engine::GameObject* go = engine::GameObject::Create("Plain");
    go->AddComponent<SafeAreaLayer>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Plain"));
    EXPECT_FALSE(go->IsAlive());
    Frame();
}

}  // namespace
}  // namespace Ambrix::testing
