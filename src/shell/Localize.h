#pragma once
// A label that shows its English or its Vietnamese text: English exactly when
// GameVariables::LANGUAGE is "english". It follows a switch at once by listening to the scene
// controller that is present: the game scene's MainManager, else the menu's MenuManager, else
// none (then it only sets its text when enabled).
//
// The engine has one kind of label (engine::Text, which already passes the inline-icon markup
// through), so the "rich-text" label TMP and the plain label Txt are both engine::Text. A scene
// builder may set either; when it sets neither, the label takes the Text components of its own
// object at wake: the first as TMP, a second (if any) as Txt. The text goes to TMP when there is
// one, otherwise to Txt.

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace reef {

class MainManager;
class MenuManager;

class Localize : public engine::Component {
public:
    /// How a label joins and leaves a controller's language listeners (the controllers'
    /// SetChangeLanguageCallback and RemoveCallback). MainManager and MenuManager fill these in
    /// once, before they register; the listener they add calls label.OnChangeLanguage() and is
    /// equal to another when it names the same label. A registered controller whose hooks are
    /// empty is a programmer error (asserted).
    struct ControllerLinks {
        std::function<void(MainManager&, Localize&)> addToMain;
        std::function<void(MainManager&, Localize&)> removeFromMain;
        std::function<void(MenuManager&, Localize&)> addToMenu;
        std::function<void(MenuManager&, Localize&)> removeFromMenu;
    };
    /// The process-wide hooks.
    static ControllerLinks& Links();

    /// The rich-text label (empty: none).
    engine::Ref<engine::Text> TMP;
    /// The plain label (empty: none).
    engine::Ref<engine::Text> Txt;
    std::string EnglishText;
    std::string VietnameseText;

    /// Takes the labels of its object and registers with the controller that is present.
    void Awake() override;
    /// Shows the text of the current language.
    void OnEnable() override;
    /// Leaves the controller's listeners.
    void OnDestroy() override;

    /// Shows the text of the current language on TMP, or on Txt when there is no TMP.
    void OnChangeLanguage();
    /// Registers OnChangeLanguage with MainManager when registered, else MenuManager, else nowhere.
    void SetCallBack();
};

}  // namespace reef
