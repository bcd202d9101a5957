/*
 * Builds the title as one plaque with the name and subtitle as its children, so moving the
 * returned picture's object carries both texts along.
 */
#include "scenes/TitleArt.h"

#include "scenes/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenes::menu {

engine::Image& BuildTitle(engine::Transform& parent, engine::Vector2 position) {
    // The y offset runs downwards, and the extra 150 is half the plaque's height: a position of
    // {0, 40} gives {0, -190}.
    engine::GameObject& plaque = Element("TittleGame", parent, {0.5f, 1}, {position.x, -position.y - 150}, {1040, 300});
    engine::Image& image = AddImage(plaque, "title_plaque");
    engine::GameObject& name = Element("Name", plaque.transform(), {0.5f, 0.5f}, {0, 30}, {860, 150});
    engine::Text& title = AddLabel(name, "REEFSHOT", 136, kGoldText, 8);
    title.SetShadow({5, -6}, engine::Color{0, 0.05f, 0.15f, 0.6f});
    engine::GameObject& subtitle = Element("Subtitle", plaque.transform(), {0.5f, 0.5f}, {0, -82}, {760, 60});
    AddLocalizedLabel(subtitle, "Deep Sea Fish Hunt", "Săn Cá Biển Sâu", 44, engine::Color::White(), 4);
    return image;
}

}  // namespace scenes::menu
