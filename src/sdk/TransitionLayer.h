#pragma once
// One full-screen image, kept across scene loads, that fades in, lets an operation run behind it
// (typically a scene change) and fades out again. Made from the template
// "Ambrix/Prefabs/Auxiliary/TransitionLayer" on first use (the built-in one when none is
// registered): an overlay canvas above the game's layers holding the image, which takes input
// while it is shown. Fades run on unscaled time, so a paused game can still change scenes.
//
// A new fade stops the one in progress, which then starts from the opacity reached. The task of
// a stopped fade completes at the moment it is stopped, so an operation waiting behind it still
// runs.

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {
class Image;
}

namespace Ambrix {

class TransitionLayer : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Ambrix/Prefabs/Auxiliary/TransitionLayer";
    /// Above the game's canvases; below the blocking layer and the ad network's overlays.
    static constexpr int kSortingOrder = 30000;

    /// Fades in over `duration` seconds, awaits `action` (a callable returning an engine::Task),
    /// then fades out over `duration`, also when the fade-in or the action failed; afterwards
    /// passes the failure on, or returns the action's result.
    template <class F>
    static auto Fade(float duration, F action) {
        using T = typename std::invoke_result_t<F&>::ValueType;
        if constexpr (std::is_void_v<T>) {
            return FadeVoid(duration, std::function<engine::Task<void>()>(std::move(action)));
        } else {
            return FadeValue<T>(duration, std::function<engine::Task<T>()>(std::move(action)));
        }
    }
    /// Stops any fade, shows the image and takes its opacity to 1 over `duration` seconds; the
    /// task completes when that ends.
    static engine::Task<void> FadeIn(float duration);
    /// Stops any fade and takes the opacity to 0 over `duration` seconds; then hides the image
    /// and completes.
    static engine::Task<void> FadeOut(float duration);

    /// The live layer, or null before its first use (tests).
    static TransitionLayer* SharedInstance();
    /// The faded image.
    engine::Image* image() const { return _image; }
    /// True while a fade runs.
    bool IsFading() const;

    /// The built-in template: an overlay canvas with a full-screen dark image.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

    void Awake() override;
    void OnDestroy() override;

private:
    static TransitionLayer& Instance();
    template <class T>
    static engine::Task<T> FadeValue(float duration, std::function<engine::Task<T>()> action);
    static engine::Task<void> FadeVoid(float duration, std::function<engine::Task<void>()> action);
    engine::Task<void> StartFade(float alpha, float duration, bool hideAtEnd);
    /// Kills the running fade and completes its task.
    void StopFade();

    static engine::Ref<TransitionLayer> _sharedInstance;
    engine::Image* _image = nullptr;
    engine::Tween _tween;
    std::optional<engine::TaskCompletionSource<void>> _pending;
};

template <class T>
engine::Task<T> TransitionLayer::FadeValue(float duration, std::function<engine::Task<T>()> action) {
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        co_await FadeIn(duration);
        result.emplace(co_await action());
    } catch (...) {
        failure = std::current_exception();
    }
    co_await FadeOut(duration);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace Ambrix
