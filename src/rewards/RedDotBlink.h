#pragma once
// The red dot of a gift button. RedDotBlink, while enabled, toggles its object's red dot
// picture every kPeriod seconds of real time (first after kFirst). RedDotButton shows its dot
// object while the last value of its channel is true.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace reef {

class RedDotChannel;

class RedDotBlink : public engine::Component {
public:
    static constexpr float kFirst = 0.01f;
    static constexpr float kPeriod = 0.3f;

    /// The picture that blinks (its own object's when not set).
    engine::Ref<engine::Image> RedDot;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float m_wait = kFirst;
};

class RedDotButton : public engine::Component {
public:
    /// The channel listened to (set by the scene builder).
    RedDotChannel* channel = nullptr;
    /// The dot object shown while the channel's last value is true.
    engine::Ref<engine::GameObject> Dot;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int m_listener = 0;
};

}  // namespace reef
