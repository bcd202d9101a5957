#include "scenes/MenuDialogs.h"

#include "scenes/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FishCollection.h"
#include "shell/GameVariables.h"
#include "shell/MenuManager.h"

#include <fmt/format.h>

#include "engine/render/Sprite.h"

#include <algorithm>
#include <array>
#include <string>

namespace scenes::menu {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using reef::MenuManager;

std::function<void()> Call(Ref<MenuManager> menu, void (MenuManager::*op)()) {
    return [menu, op] {
        if (MenuManager* m = menu.Get()) (m->*op)();
    };
}

struct FishName {
    const char* english;
    const char* vietnamese;
};
constexpr std::array<FishName, reef::GameVariables::FISH_KIND_COUNT> kFishNames{{
    {"Lemon Fish", "Cá Chanh"},     {"Clownfish", "Cá Hề"},         {"Blue Tang", "Cá Đuôi Gai"},
    {"Lionfish", "Cá Sư Tử"},       {"Manta Ray", "Cá Đuối"},       {"Basslet", "Cá Vược Tím"},
    {"Sprat", "Cá Trích"},          {"Octopus", "Bạch Tuộc"},       {"Pufferfish", "Cá Nóc"},
    {"Shark", "Cá Mập"},            {"Angelfish", "Cá Thần Tiên"},  {"Sea Turtle", "Rùa Biển"},
    {"Mermaid", "Nàng Tiên Cá"},    {"Marlin", "Cá Kiếm"},
}};

GameObject& CollectionPanel(MenuManager& menu, Transform& root, Ref<MenuManager> m) {
    GameObject& panel = Stretch("ScoreUI", root);
    AddImage(Stretch("Dim", panel.transform()), "shadow", true);
    PanelParts frame = FramedPanel(panel.transform(), "Panel", true, "Fish Collection", "Bộ Sưu Tập Cá",
                                   Call(m, &MenuManager::OnBtnExit));
    auto& collection = panel.AddComponent<reef::FishCollection>();
    // Seven columns, two rows: small fish first, the bonus fish last.
    constexpr float kCellW = 142, kCellH = 270;
    for (int kind = 0; kind < reef::GameVariables::FISH_KIND_COUNT; ++kind) {
        const int col = kind % 7, row = kind / 7;
        const Vector2 at{(col - 3) * kCellW, row == 0 ? 140.f : -150.f};
        GameObject& cell = Element(fmt::format("Fish{}", kind), *frame.content, {0.5f, 0.5f}, at, {kCellW - 10, kCellH});
        AddImage(cell, "collection_slot");
        // The fish keeps its shape inside a 120 x 110 box.
        const engine::Sprite* sprite = SpriteNamed(fmt::format("fish_{}_swim_0", kind).c_str());
        Vector2 size{120, 110};
        if (sprite && sprite->PixelSize().x > 0 && sprite->PixelSize().y > 0) {
            const Vector2 native = sprite->PixelSize();
            const float k = std::min(120 / native.x, 110 / native.y);
            size = {native.x * k, native.y * k};
        }
        GameObject& picture = Element("Picture", cell.transform(), {0.5f, 0.5f}, {0, 40}, size);
        picture.AddComponent<engine::Image>().SetSprite(sprite);
        GameObject& name = Element("Name", cell.transform(), {0.5f, 0.5f}, {0, -40}, {kCellW - 14, 40});
        engine::Text& nameText = AddLocalizedLabel(name, kFishNames[kind].english, kFishNames[kind].vietnamese, 21,
                                                   kBodyText, 2);
        nameText.SetWrap(true);
        GameObject& count = Element("Count", cell.transform(), {0.5f, 0.5f}, {0, -95}, {kCellW - 20, 50});
        collection.TextCollection.push_back(&AddLabel(count, "0", 38, kGoldText, 3));
    }
    panel.SetActive(false);
    menu.ScoreUI = &panel;
    return panel;
}

}  // namespace

MenuDialogs BuildMenuDialogs(MenuManager& menu, Transform& root, GameObject& giftDot, GameObject& onlineDot,
                             engine::Button& onlineButton) {
    (void)giftDot;
    (void)onlineDot;
    (void)onlineButton;
    Ref<MenuManager> m(&menu);
    MenuDialogs out;
    out.collection = &CollectionPanel(menu, root, m);
    return out;
}

void BuildMenuFish() {
    struct Swimmer {
        int kind;
        float y;
        float scale;
        float seconds;
        float delay;
    };
    // World units: the field is 18 x 10; they cross from off the left edge to off the right.
    for (const Swimmer& s : {Swimmer{1, -2.6f, 0.9f, 16, 0}, Swimmer{2, 1.2f, 0.8f, 21, 5}, Swimmer{10, -0.8f, 0.7f, 26, 9},
                             Swimmer{4, 3.0f, 0.6f, 30, 2}, Swimmer{0, -3.6f, 1.0f, 13, 7}}) {
        GameObject* fish = GameObject::Create(fmt::format("Menu fish {}", s.kind));
        fish->transform().SetPosition({-11, s.y, 0});
        fish->transform().SetLocalScale({s.scale, s.scale, 1});
        auto& renderer = fish->AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(SpriteNamed(fmt::format("fish_{}_swim_0", s.kind).c_str()));
        renderer.SetSortingOrder(-40);
        renderer.SetColor({0.75f, 0.85f, 1, 0.8f});
        engine::Tweens::MoveX(fish->transform(), 11, s.seconds)
            .SetEase(engine::Ease::Linear)
            .SetDelay(s.delay)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetUpdate(true);
        engine::Tweens::MoveY(fish->transform(), s.y + 0.4f, s.seconds / 5)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
}

}  // namespace scenes::menu
