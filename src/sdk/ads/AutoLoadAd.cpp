/*
 * Ends each show by starting the next load, before the result or the caught exception reaches the
 * caller.
 */
#include "sdk/ads/AutoLoadAd.h"

namespace Ambrix {

engine::Task<ShowResult> AutoLoadFullScreenAd::Show() {
    // Keeps this wrapper alive while the show is pending.
    auto self = weak_from_this().lock();
    std::optional<ShowResult> result;
    std::exception_ptr failure;
    try {
        result = co_await _ad->Show();
    } catch (...) {
        failure = std::current_exception();
    }
    Load().Forget();
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace Ambrix
