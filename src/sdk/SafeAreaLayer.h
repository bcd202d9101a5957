#pragma once
// Keeps a UI panel inside the screen's safe area (clear of notches and rounded corners) by
// setting its anchors as fractions of the screen, and follows orientation and resolution
// changes: it checks once a frame and does nothing while the screen is unchanged.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class RectTransform;
}

namespace Ambrix {

class SafeAreaLayer : public engine::Component {
public:
    enum class Orientation { Portrait, Landscape };

    /// Makes the safe area symmetric horizontally (the larger side margin on both sides).
    void SetMirrorEnabled(bool value) { _mirrorEnabled = value; }
    /// False: the panel spans the full screen width whatever the safe area.
    void SetConformX(bool value) { _conformX = value; }
    /// False: the panel spans the full screen height whatever the safe area.
    void SetConformY(bool value) { _conformY = value; }
    /// Logs every safe area applied.
    void SetLogEnabled(bool value) { _logEnabled = value; }

    /// The last safe area applied, in screen pixels with the origin at the bottom-left.
    engine::Rect appliedSafeArea() const { return _safeArea; }
    /// How many times a safe area has been applied (tests: an unchanged screen causes none).
    int applyCount() const { return _applyCount; }

    /// Takes the panel's layout rectangle (destroying the object, with an error, when it has
    /// none), then refreshes.
    void Awake() override;
    void Update() override;

private:
    void Refresh();
    void ApplySafeArea(engine::Rect area);

    bool _mirrorEnabled = false;
    bool _conformX = true;
    bool _conformY = true;
    bool _logEnabled = false;
    engine::RectTransform* _panel = nullptr;
    std::optional<Orientation> _orientation;
    int _screenWidth = 0;
    int _screenHeight = 0;
    engine::Rect _safeArea;
    int _applyCount = 0;
};

}  // namespace Ambrix
