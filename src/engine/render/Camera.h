#pragma once
// An orthographic camera looking down the z axis at its object's position. Size 5 shows ten
// world units from the bottom of the design area to its top (17.78 across at 16:9). The main
// camera (see main()) writes its view into the current render system every LateUpdate, and when
// it is enabled, so the frame is drawn from where it stands.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderLayer.h"

#include <optional>

namespace engine {

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5;
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    /// The first active, enabled camera tagged "MainCamera", else the first active, enabled
    /// camera in creation order; null when there is none.
    static Camera* main();

    /// Half the visible height in world units.
    float orthographicSize() const { return m_orthographicSize; }
    /// Sizes that are not positive (or not a number) are logged and refused.
    void SetOrthographicSize(float size);

    /// The clear colour written to the render system with the view; none keeps the system's own.
    std::optional<Color> backgroundColor() const { return m_background; }
    void SetBackgroundColor(std::optional<Color> color) { m_background = color; }

    /// This camera's mapping from world units to design pixels (1920 x 1080, y down).
    CameraView view() const;
    /// The world point (z = 0) under a design-pixel position, such as Input::mousePosition().
    Vector3 ScreenToWorld(Vector2 designPx) const;
    /// The design-pixel position of a world point (z is ignored).
    Vector2 WorldToScreen(Vector3 world) const;
    /// The design-pixel size of one world unit.
    float PixelsPerUnit() const { return view().PixelsPerUnit(); }
    /// The world rectangle the design area shows.
    Rect worldRect() const;

    /// Writes the view (and background colour) into the current render system now.
    void Apply() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    float m_orthographicSize = kDefaultOrthographicSize;
    std::optional<Color> m_background;
};

}  // namespace engine
