#pragma once
// Fixture for contact tests: a fresh engine with its contact system, objects made at a place
// with a collider and a Recorder that logs every OnTriggerEnter2D as "receiver<-other".

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactSystem.h"
#include "engine/physics/PolygonCollider2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

inline std::vector<std::string>& Hits() {
    static std::vector<std::string> hits;
    return hits;
}

// Logs trigger enters; `onEnter` lets a test act from inside the callback.
class Recorder : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        Hits().push_back(name() + "<-" + other.name());
        if (onEnter) onEnter(other);
    }
    std::function<void(Collider2D&)> onEnter;
};

class ContactFixture : public ::testing::Test {
protected:
    ContactFixture() { Hits().clear(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60.0);
    }
    /// Hits since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Hits());
        return out;
    }

    GameObject* Make(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(at);
        go->AddComponent<Recorder>();
        return go;
    }
    CircleCollider2D& Circle(const std::string& name, Vector2 at, float radius = 0.5f, Transform* parent = nullptr) {
        auto& c = Make(name, at, parent)->AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        return c;
    }
    BoxCollider2D& Box(const std::string& name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
        auto& c = Make(name, at, parent)->AddComponent<BoxCollider2D>();
        c.SetSize(size);
        return c;
    }
    PolygonCollider2D& Polygon(const std::string& name, Vector2 at, std::vector<Vector2> points,
                               Transform* parent = nullptr) {
        auto& c = Make(name, at, parent)->AddComponent<PolygonCollider2D>();
        c.SetPoints(std::move(points));
        return c;
    }

    Engine engine;
    ContactSystem& contacts = ContactSystem::Install(engine);
};

using HitList = std::vector<std::string>;

}  // namespace physics_test
