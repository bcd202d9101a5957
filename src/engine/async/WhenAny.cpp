#include "engine/async/WhenAny.h"

#include <cassert>
#include <stdexcept>

namespace engine::detail {

Task<std::size_t> WhenAnyOf(const std::vector<std::shared_ptr<TaskStateBase>>& states) {
    assert(!states.empty() && "WhenAny needs at least one task");
    if (states.empty()) return Task<std::size_t>::FromException(std::invalid_argument("WhenAny of no tasks"));
    for ([[maybe_unused]] const auto& state : states) assert(state && "WhenAny of an empty Task");

    auto result = std::make_shared<TaskState<std::size_t>>();
    for (const auto& state : states) {
        if (state) state->MarkObserved();
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!states[i]) continue;
        // Inline: the winner completes `result`, whose awaiters are then posted as usual.
        states[i]->AddInlineWaiter([result, i] { result->TrySetResult(i); });
        if (result->IsCompleted()) break;  // the rest need not be watched
    }
    return Task<std::size_t>(std::move(result));
}

}  // namespace engine::detail
