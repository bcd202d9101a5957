#pragma once
// The full-screen unit of a slot without a network unit: never loads; a show answers
// (NotConfigured, "No ads"); both codes read Completed.

#include "sdk/ads/IFullScreenAd.h"
#include "sdk/ads/ObservedAd.h"

namespace Ambrix {

class NullFullScreenAd final : public ObservedAd<IFullScreenAd> {
public:
    bool IsLoaded() const override { return false; }
    void Initialize() override {}
    engine::Task<bool> Load() override { return engine::Task<bool>::FromResult(false); }
    void Dispose() override {}
    AdResult LoadAdCode() const override { return AdResult::Completed; }
    AdResult ShowAdCode() const override { return AdResult::Completed; }
    engine::Task<ShowResult> Show() override {
        return engine::Task<ShowResult>::FromResult(ShowResult{AdResult::NotConfigured, "No ads"});
    }
};

}  // namespace Ambrix
