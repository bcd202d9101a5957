#pragma once
// Saves the record every 30 seconds of play, so a crash or a killed process loses at most that
// much. The store commits only when a value changed, so a quiet stretch writes nothing.

#include "engine/core/Component.h"

namespace reef {

class AutoSave : public engine::Component {
public:
    /// Seconds of play (unscaled: a dialog over a stopped field still counts) between saves.
    static constexpr float kInterval = 30.f;

    void Update() override;

private:
    float m_sinceSave = 0;
};

}  // namespace reef
