#pragma once
// A banner of the stand-in network: a strip drawn by the engine on an overlay canvas at the
// top or bottom of the screen (or at a point given in dp), showing the game's house banner once
// a load has filled. A filled banner refreshes by itself every `bannerRefreshSeconds`; every
// fill raises OnBannerAdLoaded again, and every fill on screen counts one paid impression.

#include "platform/admob/AdError.h"
#include "platform/admob/AdEvent.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdSize.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/ResponseInfo.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine::standin::admob {

class AdNetwork;
class BannerStrip;

class BannerView {
public:
    /// A hidden-until-loaded banner of `size` for `adUnitId`, placed at `position`.
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// A load filled (also after every refresh).
    AdEvent<> OnBannerAdLoaded;
    /// A load failed; a creative already on screen stays.
    AdEvent<const LoadAdError&> OnBannerAdLoadFailed;
    /// An impression earned this much.
    AdEvent<const AdValue&> OnAdPaid;
    AdEvent<> OnAdClicked;

    /// Requests a creative; later requests replace the pending one.
    void LoadAd(const AdRequest& request);
    /// Shows or hides the strip (a banner starts shown).
    void Show();
    void Hide();
    /// Places it at the top or bottom centre (corners and centre too).
    void SetPosition(AdPosition position);
    /// Places its top-left corner at (x, y) dp from the top-left corner of the screen.
    void SetPosition(int xDp, int yDp);
    /// Removes the strip; no more events.
    void Destroy();

    /// Its size in screen pixels.
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    /// The request that served the creative on screen.
    const ResponseInfo& GetResponseInfo() const { return m_info; }

    // For tests and the strip.
    bool IsLoaded() const { return m_loaded; }
    bool IsHidden() const { return m_hidden; }
    bool IsDestroyed() const { return m_destroyed; }
    AdSize size() const { return m_size; }
    /// The strip's rectangle in design pixels (origin top-left, y down).
    Rect ScreenRect() const;
    /// True when the strip is drawn now.
    bool StripVisible() const;
    /// Taps the banner (a click event); false when it is not on screen.
    bool Click();

private:
    AdNetwork* Network() const;
    float Scale() const;
    void Request();
    void OnFilled(const ResponseInfo& info);
    void ScheduleRefresh(unsigned generation);
    void UpdateStrip();
    void CountImpression();

    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    bool m_customPosition = false;
    Vector2 m_customDp{};
    bool m_loaded = false;
    bool m_hidden = false;
    bool m_destroyed = false;
    bool m_impressionPending = false;
    unsigned m_generation = 0;      ///< bumped by each LoadAd, so stale answers and refreshes are dropped
    ResponseInfo m_info;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::weak_ptr<bool> m_network;
    AdNetwork* m_networkPtr = nullptr;
    Ref<BannerStrip> m_strip;
};

}  // namespace engine::standin::admob
