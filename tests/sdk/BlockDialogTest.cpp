/*
 * Checks that BlockDialog::Block keeps an overlay up for as long as the task of its action is
 * pending, and hands that task's result or error to the caller. Each test holds the action open
 * with a TaskCompletionSource, settles it, and runs a frame so that the waiting code can resume
 * and remove the overlay. ActiveCount() is the shared measure of how many overlays are up.
 */
#include "LayerTestSupport.h"

#include "sdk/BlockDialog.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace Ambrix::testing {
namespace {

class BlockDialogTest : public LayerTest {};

TEST_F(BlockDialogTest, ABlockCoversTheScreenWhileItsActionRunsAndTakesEveryTap) {
    // A game button under the overlay.
    engine::Canvas& game = engine::Canvas::Create("Game");
    // The button has to lie under the tap point (960, 540); the final tap, which does click it,
    // confirms that it does.
    engine::GameObject* buttonObject = engine::GameObject::CreateWith<engine::RectTransform>("Button", &game.transform());
    engine::RectTransform::Of(*buttonObject)->SetSizeDelta({400, 400});
    buttonObject->AddComponent<engine::Image>();
    int clicks = 0;
    buttonObject->AddComponent<engine::Button>().onClick().AddListener([&] { ++clicks; });

    engine::TaskCompletionSource<int> work;
    engine::Task<int> blocked = BlockDialog::Block([&] { return work.GetTask(); });
    // The overlay is up as soon as Block returns, with no frame in between.
    EXPECT_EQ(BlockDialog::ActiveCount(), 1);
    m_events->PointerDown({960, 540});
    m_events->PointerUp({960, 540});
    EXPECT_EQ(clicks, 0);
    // Every canvas other than the game's must sort above it, or taps could reach the button.
    for (engine::Canvas* c : engine::Canvas::All()) {
        if (c == &game) continue;
        EXPECT_GT(c->sortingOrder(), game.sortingOrder());
    }

    work.SetResult(7);
    Frame();
    ASSERT_TRUE(blocked.IsCompleted());
    EXPECT_EQ(blocked.Result(), 7);
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
    // The same tap now gets through, so the zero clicks before came from the overlay.
    m_events->PointerDown({960, 540});
    m_events->PointerUp({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(BlockDialogTest, AFailingActionRemovesItsOverlayAndPassesTheErrorOn) {
    engine::TaskCompletionSource<void> work;
    engine::Task<void> blocked = BlockDialog::Block([&] { return work.GetTask(); });
    work.SetException(std::make_exception_ptr(std::runtime_error("show broke")));
    Frame();
    ASSERT_TRUE(blocked.IsFaulted());
    EXPECT_THROW(blocked.Result(), std::runtime_error);
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);

    // Also when the action throws before it returns a task.
    engine::Task<int> thrown = BlockDialog::Block([]() -> engine::Task<int> { throw std::logic_error("at once"); });
    EXPECT_TRUE(thrown.IsFaulted());
    EXPECT_THROW(thrown.Result(), std::logic_error);
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
}

// Overlays are not shared: finishing the first action must leave the second one's block in place.
TEST_F(BlockDialogTest, OverlappingBlocksMakeOneOverlayEach) {
    engine::TaskCompletionSource<void> first, second;
    engine::Task<void> a = BlockDialog::Block([&] { return first.GetTask(); });
    engine::Task<void> b = BlockDialog::Block([&] { return second.GetTask(); });
    EXPECT_EQ(BlockDialog::ActiveCount(), 2);
    first.SetResult();
    Frame();
    EXPECT_EQ(BlockDialog::ActiveCount(), 1);
    second.SetResult();
    Frame();
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
}

TEST_F(BlockDialogTest, TheOverlaySurvivesASceneChangeUntilHidden) {
    engine::Engine::RegisterScene("Scenes/BlockDialogTestOther", [](engine::Scene&) {});
    BlockDialog& dialog = BlockDialog::Show();
    m_engine.LoadSceneAsync("Scenes/BlockDialogTestOther");
    Frame();
    Frame();
    EXPECT_EQ(BlockDialog::ActiveCount(), 1);
    // Hide() lowers the count immediately, without waiting for a frame.
    dialog.Hide();
    EXPECT_EQ(BlockDialog::ActiveCount(), 0);
}

}  // namespace
}  // namespace Ambrix::testing
