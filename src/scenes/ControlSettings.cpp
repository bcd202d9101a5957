/*
 * Lays out the controls section of the settings panel from top to bottom: a row of three on/off
 * buttons, then a heading and one row per key binding. Each button is described by a small record
 * of texts and a getter/setter pair, so a press reads the setting, writes its opposite, saves the
 * preferences and recolours the tick. The setting itself holds the state and the tick only mirrors
 * it. The binding rows take no input and are built once from the list in PlayControls.
 */
#include "scenes/ControlSettings.h"

#include "scenes/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/PlayControls.h"
#include "shell/PlaySettings.h"

#include <memory>
#include <string>

namespace scenes::menu {
namespace {

using engine::GameObject;
using engine::Vector2;

struct Switch {
    const char* name;
    const char* english;
    const char* vietnamese;
    bool (*get)();
    void (*set)(bool);
};

void AddSwitch(engine::Transform& content, const Switch& s, Vector2 at) {
    // The tick is made after the button whose press lights it.
    auto tick = std::make_shared<engine::Ref<engine::Image>>();
    // The records passed in are temporaries that end with the AddSwitch call, while the press
    // handler runs later, so it captures this copy. The literals and plain functions it points to
    // live as long as the program.
    const Switch copy = s;
    engine::Button& button =
        WideButton(content, s.name, "button_wide_blue", at, {320, 96}, s.english, s.vietnamese, 28, [tick, copy] {
            const bool on = !copy.get();
            copy.set(on);
            engine::PlayerPrefs::Save();
            if (engine::Image* i = tick->Get()) i->SetGrey(!on);
        });
    // The caption moves right to make room for the tick.
    if (engine::Transform* caption = button.transform().Find("Caption"))
        if (auto* rect = engine::RectTransform::Of(caption->gameObject())) rect->SetAnchoredPosition({30, 5});
    GameObject& tickObject = Element("Tick", button.transform(), {0.5f, 0.5f}, {-118, 4}, {60, 60});
    engine::Image& image = AddImage(tickObject, "tick");
    // Grey means off, the same rule the press handler applies, so the first picture matches the
    // stored setting.
    image.SetGrey(!s.get());
    *tick = &image;
}

}  // namespace

void BuildControlSettings(engine::Transform& content, float top) {
    AddSwitch(content, {"HoldToFire", "Hold to fire", "Giữ để bắn", &reef::PlaySettings::HoldToFire,
                        &reef::PlaySettings::SetHoldToFire},
              {-335, top - 48});
    AddSwitch(content, {"TargetLock", "Target lock", "Khóa mục tiêu", &reef::PlaySettings::TargetLock,
                        &reef::PlaySettings::SetTargetLock},
              {0, top - 48});
    AddSwitch(content, {"BatteryMode", "Battery saver", "Tiết kiệm pin", &reef::PlaySettings::BatteryMode,
                        &reef::PlaySettings::SetBatteryMode},
              {335, top - 48});

    GameObject& heading = Element("Bindings", content, {0.5f, 0.5f}, {0, top - 130}, {900, 40});
    AddLocalizedLabel(heading, "Keys and gamepad", "Bàn phím và tay cầm", 30, kGoldText, 3);
    // Centre of the first row. The step of 34 equals the row height, so rows at top - 170, top -
    // 204 and top - 238 touch without overlapping.
    float y = top - 170;
    for (const reef::PlayControls::Binding& b : reef::PlayControls::Bindings()) {
        const std::string keys(b.keys), pad(b.pad), english(b.english), vietnamese(b.vietnamese);
        GameObject& row = Element("Binding", content, {0.5f, 0.5f}, {0, y}, {900, 34});
        AddLabel(Element("Keys", row.transform(), {0.5f, 0.5f}, {-330, 0}, {240, 34}), keys, 24, kShellText, 2);
        AddLabel(Element("Pad", row.transform(), {0.5f, 0.5f}, {-80, 0}, {260, 34}), pad, 24, kShellText, 2);
        // The localized label keeps its own copies of the texts.
        AddLocalizedLabel(Element("Action", row.transform(), {0.5f, 0.5f}, {250, 0}, {400, 34}), english.c_str(),
                          vietnamese.c_str(), 24, kBodyText, 2);
        y -= 34;
    }
}

}  // namespace scenes::menu
