#pragma once
// The kinds of advertisement the stand-in network serves.

namespace engine::standin::admob {

enum class AdKind { Banner, AppOpen, Interstitial, RewardedInterstitial, Rewarded };

/// "banner", "app_open", "interstitial", "rewarded_interstitial" or "rewarded".
const char* KindName(AdKind kind);
/// True for the kinds that pay a reward when watched to the end.
constexpr bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

}  // namespace engine::standin::admob
