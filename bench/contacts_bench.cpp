// Cost of trigger contacts per frame: N moving colliders at the density of a busy field (500 in
// the 18 x 10 field; 2,000 in a field four times the area), each moving a small step each
// frame. The shapes are circles, or the fish's 8-corner outlines turned to their heading.
// BM_Contacts_Engine runs whole engine frames (transform sync, proxy moves, pair search, pair
// bookkeeping, enter delivery). BM_Contacts_BroadPhase is the same motion through Box2D's own
// b2BroadPhase the way its contact manager uses it: proxies moved with their displacement,
// new pairs from UpdatePairs kept in a persistent pair set, each kept pair dropped once the fat
// boxes part and otherwise tested exactly every frame, entries counted.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/ContactSystem.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Circles wandering in a box at constant speed, bouncing off its sides. Same seed, same motion.
struct Field {
    explicit Field(int count) {
        float side = std::sqrt(static_cast<float>(count) / 500.0f);
        width = 18.0f * side;
        height = 10.0f * side;
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            radius.push_back(0.15f + 0.2f * unit(rng));  // 0.15 .. 0.35, small fish to big
            x.push_back(width * unit(rng));
            y.push_back(height * unit(rng));
            float heading = 6.2831853f * unit(rng);
            float speed = (0.5f + 1.5f * unit(rng)) * static_cast<float>(kFrame);  // 0.5 .. 2 units/s
            vx.push_back(speed * std::cos(heading));
            vy.push_back(speed * std::sin(heading));
        }
    }

    void Advance() {
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] += vx[i];
            y[i] += vy[i];
            if (x[i] < 0 || x[i] > width) vx[i] = -vx[i];
            if (y[i] < 0 || y[i] > height) vy[i] = -vy[i];
        }
    }

    float width, height;
    std::vector<float> x, y, vx, vy, radius;
};

// A fish-like 8-corner outline around the origin, `r` across its shorter half.
std::vector<b2Vec2> Outline(float r) {
    std::vector<b2Vec2> points;
    for (int k = 0; k < 8; ++k) {
        float a = 6.2831853f * float(k) / 8.0f + 0.3926991f;
        points.emplace_back(1.6f * r * std::cos(a), r * std::sin(a));
    }
    return points;
}

float Heading(const Field& field, size_t i) { return std::atan2(field.vy[i], field.vx[i]); }

void BM_Contacts_Engine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool polygons = state.range(1) != 0;
    engine::Engine engine;
    engine::ContactSystem& contacts = engine::ContactSystem::Install(engine);
    Field field(count);
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<size_t>(i);
        engine::GameObject* go = engine::GameObject::Create("fish");
        go->transform().SetPosition({field.x[n], field.y[n]});
        if (polygons) {
            std::vector<engine::Vector2> points;
            for (const b2Vec2& p : Outline(field.radius[n])) points.push_back({p.x, p.y});
            go->AddComponent<engine::PolygonCollider2D>().SetPoints(std::move(points));
        } else {
            go->AddComponent<engine::CircleCollider2D>().SetRadius(field.radius[n]);
        }
        transforms.push_back(&go->transform());
    }
    engine.Step(kFrame);  // the pairs present from the start
    contacts.ResetStats();

    for (auto _ : state) {
        field.Advance();
        for (size_t i = 0; i < transforms.size(); ++i) {
            transforms[i]->SetLocalPosition({field.x[i], field.y[i], 0});
            if (polygons) transforms[i]->SetLocalRotation(Heading(field, i) * engine::kRad2Deg);
        }
        engine.Step(kFrame);
    }
    const engine::ContactStats& s = contacts.Stats();
    double frames = static_cast<double>(state.iterations());
    state.counters["enters/frame"] = static_cast<double>(s.enters) / frames;
    state.counters["tests/frame"] = static_cast<double>(s.narrowTests) / frames;
    state.counters["reinserts/frame"] = static_cast<double>(s.treeReinserts) / frames;
    state.counters["pairs"] = contacts.overlappingPairCount();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Contacts_Engine)
    ->ArgsProduct({{500, 2000}, {0, 1}})
    ->ArgNames({"n", "polygons"})
    ->Unit(benchmark::kMicrosecond);

// The same motion and shapes through b2BroadPhase with a persistent pair set.
void BM_Contacts_BroadPhase(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool polygons = state.range(1) != 0;
    Field field(count);
    b2BroadPhase broadPhase;
    std::vector<b2CircleShape> circles(static_cast<size_t>(count));
    std::vector<b2PolygonShape> outlines(static_cast<size_t>(count));
    std::vector<const b2Shape*> shapes(static_cast<size_t>(count));
    std::vector<b2Transform> placements(static_cast<size_t>(count));
    std::vector<int32> proxies(static_cast<size_t>(count));
    auto place = [&](size_t i) {
        placements[i].Set(b2Vec2(field.x[i], field.y[i]), polygons ? Heading(field, i) : 0.0f);
        b2AABB box;
        shapes[i]->ComputeAABB(&box, placements[i], 0);
        return box;
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (polygons) {
            const std::vector<b2Vec2> points = Outline(field.radius[i]);
            outlines[i].Set(points.data(), int32(points.size()));
            shapes[i] = &outlines[i];
        } else {
            circles[i].m_p.SetZero();
            circles[i].m_radius = field.radius[i];
            shapes[i] = &circles[i];
        }
        proxies[i] = broadPhase.CreateProxy(place(i), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    }

    struct Pairs {
        std::unordered_map<uint64_t, bool> touching;  // pair -> touching last frame
        bool AddPair(void* a, void* b) {
            auto i = static_cast<uint64_t>(reinterpret_cast<intptr_t>(a));
            auto j = static_cast<uint64_t>(reinterpret_cast<intptr_t>(b));
            if (i > j) std::swap(i, j);
            touching.emplace(i << 32 | j, false);
            return true;
        }
    } pairs;
    int64_t enters = 0;

    for (auto _ : state) {
        field.Advance();
        for (size_t i = 0; i < shapes.size(); ++i) {
            const b2Vec2 before = placements[i].p;
            const b2AABB box = place(i);
            broadPhase.MoveProxy(proxies[i], box, placements[i].p - before);
        }
        broadPhase.UpdatePairs(&pairs);
        for (auto it = pairs.touching.begin(); it != pairs.touching.end();) {
            const auto i = static_cast<size_t>(it->first >> 32), j = static_cast<size_t>(it->first & 0xffffffffu);
            if (!broadPhase.TestOverlap(proxies[i], proxies[j])) {
                it = pairs.touching.erase(it);
                continue;
            }
            const bool now = b2TestOverlap(shapes[i], 0, shapes[j], 0, placements[i], placements[j]);
            if (now && !it->second) ++enters;
            it->second = now;
            ++it;
        }
    }
    benchmark::DoNotOptimize(enters);
    state.counters["enters/frame"] = static_cast<double>(enters) / static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(pairs.touching.size());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Contacts_BroadPhase)
    ->ArgsProduct({{500, 2000}, {0, 1}})
    ->ArgNames({"n", "polygons"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
