/*
 * Fills one draw list twice with the same mix of shapes, sprites, clips and text, then checks that
 * the second fill reads back in call order, with its strings, from the storage the first one
 * allocated.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DrawList, KeepsOrderTextAndStorageAcrossFrames) {
    Sprite sprite;
    sprite.pivot = {0.5f, 1.f};
    DrawList list;
    auto fill = [&] {
        list.Clear();
        list.AddRect({0, 0, 10, 10}, Color::Black());
        list.AddText("first", {0, 0, 100, 50}, TextStyle{}, Color::White());
        // The reference points into the list, so fill is set before another command is added and
        // could move it.
        SpriteDraw& s = list.AddSprite(sprite, {5, 5}, {10, 10}, 30);
        s.fill = FillMethod::Horizontal;
        list.PushClip({0, 0, 5, 5});
        list.AddText("Tiếng Việt", {0, 0, 100, 50}, TextStyle{}, Color::White());
        list.PopClip();
    };
    fill();
    const DrawCommand* storage = list.Commands().data();
    fill();
    EXPECT_EQ(list.Commands().data(), storage) << "a refill of the same size reuses the storage";

    // Six commands, not twelve: Clear at the top of fill dropped the first round.
    const auto& cmds = list.Commands();
    ASSERT_EQ(cmds.size(), 6u);
    const DrawKind kinds[] = {DrawKind::Shape, DrawKind::Text,    DrawKind::Sprite,
                              DrawKind::PushClip, DrawKind::Text, DrawKind::PopClip};
    for (size_t i = 0; i < cmds.size(); ++i) EXPECT_EQ(cmds[i].kind, kinds[i]) << i;
    EXPECT_EQ(list.TextOf(cmds[1].text), "first");
    EXPECT_EQ(list.TextOf(cmds[4].text), "Tiếng Việt");
    EXPECT_EQ(cmds[2].sprite.pivot, Vector2(0.5f, 1.f)) << "the sprite's own pivot by default";
    EXPECT_EQ(cmds[2].sprite.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(cmds[2].sprite.rotation, 30.f);
    EXPECT_EQ(cmds[3].clip, Rect(0, 0, 5, 5));
}

}  // namespace
}  // namespace engine
