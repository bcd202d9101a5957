/*
 * Puts a label's English or Vietnamese text on its Text component and keeps it current while a
 * scene controller is registered. Waking picks the labels and joins the controller's listeners,
 * enabling sets the text, and a later switch arrives as a call of OnChangeLanguage. Joining and
 * leaving go through the function hooks in Links(), so the controllers' own listener methods are
 * not called from here.
 */
#include "shell/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <cassert>
#include <vector>

namespace reef {

// Built on the first call, so a controller can fill the hooks in without depending on the order of
// static initialisation.
Localize::ControllerLinks& Localize::Links() {
    static ControllerLinks links;
    return links;
}

void Localize::Awake() {
    // A builder that set just Txt keeps it: TMP then stays empty and the text goes to Txt.
    if (!TMP.Get() && !Txt.Get()) {
        std::vector<engine::Text*> labels = gameObject().GetComponents<engine::Text>();
        if (!labels.empty()) TMP = labels[0];
        if (labels.size() > 1) Txt = labels[1];
    }
    SetCallBack();
}

void Localize::OnEnable() { OnChangeLanguage(); }

void Localize::OnDestroy() {
    // The controller is looked up afresh, in the same order of preference as SetCallBack, because
    // none is remembered at registration.
    if (ServiceManager::ServiceAvailable<MainManager>()) {
        MainManager* main = ServiceManager::GetService<MainManager>();
        assert(Links().removeFromMain && "MainManager has no Localize link: fill in Localize::Links()");
        if (main && Links().removeFromMain) Links().removeFromMain(*main, *this);
    } else if (ServiceManager::ServiceAvailable<MenuManager>()) {
        MenuManager* menu = ServiceManager::GetService<MenuManager>();
        assert(Links().removeFromMenu && "MenuManager has no Localize link: fill in Localize::Links()");
        if (menu && Links().removeFromMenu) Links().removeFromMenu(*menu, *this);
    }
}

void Localize::OnChangeLanguage() {
    const std::string& text = GameVariables::IsEnglish() ? EnglishText : VietnameseText;
    if (engine::Text* rich = TMP.Get()) rich->SetText(text);
    else if (engine::Text* plain = Txt.Get()) plain->SetText(text);
}

void Localize::SetCallBack() {
    if (ServiceManager::ServiceAvailable<MainManager>()) {
        MainManager* main = ServiceManager::GetService<MainManager>();
        assert(Links().addToMain && "MainManager has no Localize link: fill in Localize::Links()");
        if (main && Links().addToMain) Links().addToMain(*main, *this);
    } else if (ServiceManager::ServiceAvailable<MenuManager>()) {
        MenuManager* menu = ServiceManager::GetService<MenuManager>();
        assert(Links().addToMenu && "MenuManager has no Localize link: fill in Localize::Links()");
        if (menu && Links().addToMenu) Links().addToMenu(*menu, *this);
    }
}

}  // namespace reef
