/*
 * Animates the opacity of one persistent image and reports the end of each fade through a task.
 * Both fade directions obtain the layer on demand and go through StartFade, which first stops
 * whatever is running. The tween and the pending completion source describe the same fade, so they
 * are set together and cleared together, whether it ends by itself or is stopped.
 */
#include "sdk/TransitionLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Ambrix {

engine::Ref<TransitionLayer> TransitionLayer::_sharedInstance;

engine::GameObject* TransitionLayer::BuildTemplate(engine::Transform* parent) {
    engine::Canvas& canvas = engine::Canvas::Create("TransitionLayer", kSortingOrder, parent);
    canvas.SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    engine::GameObject* image = engine::GameObject::CreateWith<engine::RectTransform>("Image", &canvas.transform());
    engine::RectTransform& rt = *engine::RectTransform::Of(*image);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    image->AddComponent<engine::Image>().SetColor(engine::Color::Hex(0x03121d));
    // Added after the image child exists, because Awake searches for an Image and would otherwise
    // add one to the canvas object itself.
    canvas.gameObject().AddComponent<TransitionLayer>();
    return &canvas.gameObject();
}

TransitionLayer* TransitionLayer::SharedInstance() { return _sharedInstance.Live(); }

TransitionLayer& TransitionLayer::Instance() {
    if (TransitionLayer* layer = _sharedInstance.Live()) return *layer;
    engine::Engine& engine = engine::Engine::Current();
    if (!engine::Engine::HasTemplate(kTemplatePath)) engine::Engine::RegisterTemplate(kTemplatePath, &BuildTemplate);
    engine::GameObject* root = engine.Instantiate(kTemplatePath);
    engine::GameObject::DontDestroyOnLoad(root);
    TransitionLayer* layer = root->GetComponentInChildren<TransitionLayer>(true);
    if (!layer) layer = &root->AddComponent<TransitionLayer>();
    if (!layer->_image) layer->Awake();  // a layer added after the template woke
    _sharedInstance = layer;
    return *layer;
}

void TransitionLayer::Awake() {
    _image = gameObject().GetComponentInChildren<engine::Image>(true);
    if (!_image) _image = &gameObject().AddComponent<engine::Image>();
    engine::Color c = _image->color();
    // Only the alpha is changed, so the template's colour is kept and the first fade-in starts
    // from fully transparent.
    c.a = 0;
    _image->SetColor(c);
    _image->SetEnabled(false);
}

void TransitionLayer::OnDestroy() {
    StopFade();
    // Destroying a layer that is not the shared one must leave the shared reference alone.
    if (_sharedInstance.Get() == this) _sharedInstance.Reset();
}

bool TransitionLayer::IsFading() const { return _tween.IsActive(); }

void TransitionLayer::StopFade() {
    _tween.Kill();
    _tween = {};
    if (_pending) {
        // The source is copied out and the member cleared before completion, because code resumed
        // by it may start a new fade and set the member again; clearing afterwards would drop that
        // new fade's source.
        engine::TaskCompletionSource<void> stopped = *_pending;
        _pending.reset();
        stopped.TrySetResult();
    }
}

engine::Task<void> TransitionLayer::StartFade(float alpha, float duration, bool hideAtEnd) {
    StopFade();
    // A fade-out does not enable the image, so fading out a hidden layer does not make it appear.
    if (!hideAtEnd) _image->SetEnabled(true);
    engine::TaskCompletionSource<void> done;
    _pending = done;
    _tween = engine::Tweens::Fade(*_image, alpha, duration).SetUpdate(true).OnComplete([this, done, hideAtEnd] {
        if (hideAtEnd) _image->SetEnabled(false);
        // The fade's state is cleared before its task completes, so resumed code sees no fade
        // running and a fade it starts is not wiped by this callback.
        _tween = {};
        _pending.reset();
        // Captures are const in a non-mutable lambda, so completion goes through a copy that
        // refers to the same task.
        engine::TaskCompletionSource<void> finished = done;
        finished.TrySetResult();
    });
    return done.GetTask();
}

engine::Task<void> TransitionLayer::FadeIn(float duration) { return Instance().StartFade(1.0f, duration, false); }

engine::Task<void> TransitionLayer::FadeOut(float duration) { return Instance().StartFade(0.0f, duration, true); }

engine::Task<void> TransitionLayer::FadeVoid(float duration, std::function<engine::Task<void>()> action) {
    // C++ forbids co_await inside a catch handler, so the failure is stored, the fade-out awaited
    // outside, and the exception rethrown last.
    std::exception_ptr failure;
    try {
        co_await FadeIn(duration);
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    co_await FadeOut(duration);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Ambrix
