/*
 * Builds the inspector screen from plain widgets and keeps its text in step with the network's
 * counters. Create wires the parts and leaves the canvas inactive; Present and Hide switch it, and
 * Fill rewrites the report on opening and on each LateUpdate. The network is held by plain
 * pointer, so Unbind has to be called before the network goes.
 */
#include "platform/admob/AdInspectorOverlay.h"

#include "platform/admob/AdNetwork.h"
#include "platform/admob/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace engine::standin::admob {

AdInspectorOverlay& AdInspectorOverlay::Create(AdNetwork& network) {
    Canvas& canvas = widgets::OverlayCanvas("StandinAdInspector", AdNetwork::kInspectorSortingOrder);
    AdInspectorOverlay& inspector = canvas.gameObject().AddComponent<AdInspectorOverlay>();
    inspector.m_network = &network;
    Transform& root = canvas.transform();

    GameObject& backdrop = widgets::Stretch(root, "Backdrop");
    widgets::Picture(backdrop, "", Color::Hex(0x000000, 0.7f));
    GameObject& panel = widgets::Element(root, "Panel", {0, 0}, {1000, 640});
    widgets::Picture(panel, "", Color::Hex(0xf4f7fa));
    GameObject& title = widgets::Element(panel.transform(), "Title", {0, 265}, {920, 70});
    widgets::Label(title, "Ad inspector", 48, Color::Hex(0x1a2b3c), true, TextAnchor::MiddleLeft);
    GameObject& report = widgets::Element(panel.transform(), "Report", {0, -30}, {920, 480});
    inspector.m_report = &widgets::Label(report, "", 32, Color::Hex(0x1a2b3c), false, TextAnchor::UpperLeft);

    GameObject& close = widgets::Element(panel.transform(), "Close", {440, 265}, {76, 76});
    widgets::Picture(close, "", Color::Hex(0x1a2b3c));
    GameObject& cross = widgets::Stretch(close.transform(), "Label");
    widgets::Label(cross, "X", 40, Color::White(), true);
    inspector.m_close = &close.AddComponent<Button>();
    // The button asks the network to close instead of calling Hide itself, because CloseInspector
    // also clears the network's open flag and reports to the caller's onClosed. After Unbind a
    // press does nothing.
    inspector.m_close->onClick().AddListener([&inspector] {
        if (inspector.m_network) inspector.m_network->CloseInspector();
    });

    canvas.gameObject().SetActive(false);
    return inspector;
}

void AdInspectorOverlay::Present() {
    // Filled before it is activated, so the first frame already has current figures.
    Fill();
    gameObject().SetActive(true);
}

void AdInspectorOverlay::Hide() { gameObject().SetActive(false); }

void AdInspectorOverlay::LateUpdate() { Fill(); }

void AdInspectorOverlay::Fill() {
    // Once unbound, the screen keeps its last text.
    if (!m_network) return;
    const AdNetwork::Stats& s = m_network->stats();
    // Micros are divided by a million and the fill rate is shown as a percentage: 12000 micros
    // print as 0.0120 USD, and a rate of 0.5 as 50%.
    m_report->SetText(fmt::format(
        "Network: {}\nTest device: {}\nRequests: {}   filled: {}   failed: {}\n"
        "Shows: {}   failed: {}   clicks: {}   rewards: {}\nImpressions: {}   revenue: {:.4f} USD\n"
        "Fill rate: {:.0f}%   latency: {:.2f} s",
        m_network->IsInitialized() ? "started" : "not started", m_network->IsTestDevice() ? "yes" : "no",
        s.loadRequests, s.fills, s.failedLoads, s.shows, s.failedShows, s.clicks, s.rewards, s.impressions,
        s.revenueMicros / 1e6, m_network->settings().fillRate * 100, m_network->settings().latencySeconds));
}

}  // namespace engine::standin::admob
