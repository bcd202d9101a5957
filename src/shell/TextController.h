#pragma once
// The pool of floating gold texts over caught fish. When its scene starts it makes TextAmount
// copies of the TextObject template under TextPanel, all hidden; each paying catch takes the
// first hidden one, which reads "X<gold>", rises 2 world units and fades out over 2 seconds of
// unscaled time, then hides again. With every text in flight a catch shows nothing.
//
// It enters the ServiceManager when enabled and leaves when destroyed. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace reef {

class TextController : public engine::Component {
public:
    /// Rise and fade time, seconds of unscaled time, and the rise in world units.
    static constexpr float kFloatDuration = 2.0f;
    static constexpr float kFloatRise = 2.0f;

    /// The position of the last SetPosition.
    engine::Vector3 OriginalPosition;
    float OffsetY = 1.0f;
    /// Size of the pool.
    int TextAmount = 30;
    /// Parent of the pooled texts (scene).
    engine::Ref<engine::GameObject> TextPanel;
    /// Template path of one floating text: an object whose first Text (itself or a child) is written.
    std::string TextObject;
    /// The pooled text objects.
    std::vector<engine::Ref<engine::GameObject>> Texts;

    /// Enters the registry.
    void OnEnable() override;
    /// Builds the pool.
    void Start() override;
    /// Leaves the registry.
    void OnDestroy() override;

    /// Floats "X<gold>" up from `position` on the first hidden text; nothing when all are busy.
    void SetPosition(engine::Vector3 position, int gold);
    /// Hides every text and restores its opacity.
    void OnReset();
    /// How many pooled texts are showing now.
    int ShowingCount() const;

private:
    static engine::Text* LabelOf(engine::GameObject& object);
};

}  // namespace reef
