/*
 * Puts an input-catching overlay over the screen for as long as an asynchronous action runs. Each
 * block shows its own overlay, awaits the action, hides the overlay on success or failure, and
 * only then passes the outcome on. The overlay is kept across scene loads, so nothing but a hide
 * or an explicit destroy is expected to end it.
 */
#include "sdk/BlockDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Ambrix {

engine::GameObject* BlockDialog::BuildTemplate(engine::Transform* parent) {
    engine::Canvas& canvas = engine::Canvas::Create("BlockDialog", kSortingOrder, parent);
    canvas.SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", &canvas.transform());
    engine::RectTransform& rt = *engine::RectTransform::Of(*panel);
    // Anchors at opposite corners with no size delta make the panel follow the canvas size.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    // Faint, so a screen under it reads as busy rather than gone; it catches every touch.
    panel->AddComponent<engine::Image>().SetColor(engine::Color{0, 0, 0, 0.35f});
    canvas.gameObject().AddComponent<BlockDialog>();
    return &canvas.gameObject();
}

BlockDialog& BlockDialog::Show() {
    engine::Engine& engine = engine::Engine::Current();
    // A template already registered under this path takes precedence over the built-in one.
    if (!engine::Engine::HasTemplate(kTemplatePath)) engine::Engine::RegisterTemplate(kTemplatePath, &BuildTemplate);
    engine::GameObject* root = engine.Instantiate(kTemplatePath);
    BlockDialog* dialog = root->GetComponentInChildren<BlockDialog>(true);
    if (!dialog) dialog = &root->AddComponent<BlockDialog>();  // a template without the component still blocks
    engine::GameObject::DontDestroyOnLoad(root);
    return *dialog;
}

void BlockDialog::Hide() {
    // The component may sit on a child of the template, so the whole tree is removed from its
    // root. Deactivating comes first because destruction waits for the end of the frame.
    engine::GameObject& root = transform().root().gameObject();
    root.SetActive(false);
    engine::GameObject::Destroy(&root);
}

void BlockDialog::HideRef(const engine::Ref<BlockDialog>& dialog) {
    if (BlockDialog* d = dialog.Live()) d->Hide();
}

engine::Task<void> BlockDialog::BlockVoid(std::function<engine::Task<void>()> action) {
    engine::Ref<BlockDialog> dialog = &Show();
    std::exception_ptr failure;
    try {
        // The coroutine owns its copy of the callable, so captured state stays alive across this
        // await.
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    HideRef(dialog);
    if (failure) std::rethrow_exception(failure);
}

int BlockDialog::ActiveCount() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return 0;
    int count = 0;
    // An overlay hidden earlier in this frame may still exist, but it is inactive and adds
    // nothing.
    for (BlockDialog* d : engine->FindObjectsOfType<BlockDialog>()) count += d->gameObject().activeInHierarchy() ? 1 : 0;
    return count;
}

}  // namespace Ambrix
