#pragma once
// A fresh engine with a tween manager per test, stepped at a fixed 60 frames a second.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {

inline constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
protected:
    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_engine.Step(kFrame);
    }
    long long FrameCount() const { return Time::frameCount(); }

    /// A root object at `position`.
    Transform& NewTransform(Vector3 position = {}, const std::string& name = "target") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        return go->transform();
    }

    Engine m_engine;
    TweenManager& m_tweens = TweenManager::Install(m_engine);
};

}  // namespace engine
