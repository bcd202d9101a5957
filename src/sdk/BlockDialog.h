#pragma once
// A full-screen overlay that swallows every touch while an asynchronous operation runs. The ads
// manager puts every full-screen advertisement show under one. Its look is the template
// "Ambrix/Prefabs/Auxiliary/BlockDialog" (an overlay canvas above the game's layers, with a
// full-screen input-catching panel); it survives scene loads until hidden.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Ambrix {

class BlockDialog : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Ambrix/Prefabs/Auxiliary/BlockDialog";
    /// Above the game's canvases and the transition layer; the ad network's own overlays
    /// (which stand for the device's native views) draw above it.
    static constexpr int kSortingOrder = 31000;

    /// Creates a new overlay from the template (registering the built-in one when no template is
    /// registered under kTemplatePath) and returns it.
    static BlockDialog& Show();
    /// Takes this overlay off the screen at once and destroys it at the end of the frame.
    void Hide();

    /// Runs `action` (a callable returning an engine::Task) under a new overlay and returns its
    /// result; the overlay is removed also when `action` fails, and the failure is passed on.
    /// Overlapping blocks create one overlay each.
    template <class F>
    static auto Block(F action) {
        using T = typename std::invoke_result_t<F&>::ValueType;
        if constexpr (std::is_void_v<T>) {
            return BlockVoid(std::function<engine::Task<void>()>(std::move(action)));
        } else {
            return BlockValue<T>(std::function<engine::Task<T>()>(std::move(action)));
        }
    }

    /// Overlays on screen now (tests).
    static int ActiveCount();

    /// The built-in template: an overlay canvas with a faint full-screen panel that takes input.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    template <class T>
    static engine::Task<T> BlockValue(std::function<engine::Task<T>()> action);
    static engine::Task<void> BlockVoid(std::function<engine::Task<void>()> action);
    static void HideRef(const engine::Ref<BlockDialog>& dialog);
};

template <class T>
engine::Task<T> BlockDialog::BlockValue(std::function<engine::Task<T>()> action) {
    engine::Ref<BlockDialog> dialog = &Show();
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result.emplace(co_await action());
    } catch (...) {
        failure = std::current_exception();
    }
    HideRef(dialog);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace Ambrix
