/*
 * Checks tweens that move the color or alpha of sprites, images, texts and canvas groups. The
 * tests start tweens through Tweens, advance time with Frames and read the components back. Frame
 * counts assume 60 frames a second, so a 2 second tween ends on frame 120.
 */
#include "engine/tween/ColorTweens.h"

#include "TweenTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The two concepts keep the component types apart. If CanvasGroup or Image came to match both, the
// build would fail here.
static_assert(ColorTarget<SpriteRenderer> && ColorTarget<Image> && ColorTarget<Text> && AlphaTarget<CanvasGroup>);
static_assert(!ColorTarget<CanvasGroup> && !AlphaTarget<Image>);

class ColorTweensTest : public TweenTest {
protected:
    template <class T>
    T& Add(const char* name) {
        return GameObject::CreateWith<RectTransform>(name)->AddComponent<T>();
    }
};

TEST_F(ColorTweensTest, FadeChangesOnlyTheAlphaAndEndsExactlyOnTime) {
    Image& image = Add<Image>("image");
    image.SetColor({0.3f, 0.6f, 0.9f, 0.7f});
    Text& text = Add<Text>("text");
    CanvasGroup& group = Add<CanvasGroup>("group");
    group.SetAlpha(0.7f);

    Tween a = Tweens::Fade(image, 0.1f, 2).SetUpdate(true);
    Tween b = Tweens::Fade(text, 0, 2).SetUpdate(true);
    Tween c = Tweens::Fade(group, 0.2f, 2).SetUpdate(true);
    Time::SetTimeScale(0);  // the game's pause: these still run
    Frames(60);
    EXPECT_NEAR(image.color().r, 0.3f, 1e-6f);
    EXPECT_GT(image.color().a, 0.1f);
    // 60 + 59 = 119 frames, one short of 2 seconds, so no tween may be complete yet.
    Frames(59);
    EXPECT_FALSE(a.IsComplete() || b.IsComplete() || c.IsComplete());
    Frames(1);
    // Compared exactly: the last frame must write the end value itself, not a blend that rounds
    // close to it.
    EXPECT_EQ(image.color(), Color(0.3f, 0.6f, 0.9f, 0.1f));
    EXPECT_EQ(text.color(), Color(1, 1, 1, 0));
    EXPECT_EQ(group.alpha(), 0.2f);
}

TEST_F(ColorTweensTest, ColorTweensEveryChannel) {
    SpriteRenderer& sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    Image& image = Add<Image>("image");
    Text& text = Add<Text>("text");
    text.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    const Color end(0.9f, 0.1f, 0.5f, 1);
    Tweens::Color(image, end, 1.5f).SetEase(Ease::Linear);
    Tweens::Color(text, end, 1.5f);
    Tweens::Color(sprite, end, 1.5f);
    Frames(45);
    // 45 of 90 frames is half way, and green goes from 1 to 0.1: (1 + 0.1) / 2 = 0.55.
    EXPECT_NEAR(image.color().g, 0.55f, 1e-4f);
    Frames(45);
    EXPECT_EQ(image.color(), end);
    EXPECT_EQ(text.color(), end);
    EXPECT_EQ(sprite.color(), end);
}

TEST_F(ColorTweensTest, SpriteFadeKeepsItsTint) {
    SpriteRenderer& sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite.SetColor({0.2f, 0.4f, 0.6f, 1});
    Tween fade = Tweens::Fade(sprite, 0, 0.5f);
    Frames(29);
    EXPECT_GT(sprite.color().a, 0);
    Frames(1);
    EXPECT_EQ(sprite.color(), Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_TRUE(fade.IsComplete());
}

TEST_F(ColorTweensTest, TheComponentIsTheTarget) {
    Image& image = Add<Image>("image");
    Image& other = Add<Image>("other");
    bool called = false;
    Tween fade = Tweens::Fade(image, 0, 1).OnComplete([&] { called = true; });
    Tween kept = Tweens::Fade(other, 0, 1);
    EXPECT_TRUE(m_tweens.IsTweening(&image));
    // Tweens are tracked by component, so asking for the owning object finds nothing.
    EXPECT_FALSE(m_tweens.IsTweening(&image.gameObject()));
    Frames(10);
    GameObject::Destroy(&image);  // the component only; its object stays
    Frames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tweens::Kill(&other), 1);
    // Long enough for the destroyed image's fade to have run out, so a late callback would show.
    Frames(60);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
