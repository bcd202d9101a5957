// Cost of trigger contacts per frame: N moving circles at the density of a busy field (500 in
// the 18 x 10 field; 2,000 in a field four times the area), every circle moving a small step each
// frame. BM_Contacts_Engine runs whole engine frames (transform sync, proxy moves, pair search,
// pair bookkeeping, enter delivery). BM_Contacts_BareTree is the same motion through Box2D alone,
// the plain way: every circle moves its proxy, queries the tree and exactly tests what it finds.
// The engine should cost no more than twice the bare loop, and 2,000 circles no more than six
// times 500.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactSystem.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <cmath>
#include <cstdint>
#include <random>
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

void BM_Contacts_Engine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::ContactSystem& contacts = engine::ContactSystem::Install(engine);
    Field field(count);
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("fish");
        go->transform().SetPosition({field.x[static_cast<size_t>(i)], field.y[static_cast<size_t>(i)]});
        go->AddComponent<engine::CircleCollider2D>().SetRadius(field.radius[static_cast<size_t>(i)]);
        transforms.push_back(&go->transform());
    }
    engine.Step(kFrame);  // the pairs present from the start
    contacts.ResetStats();

    for (auto _ : state) {
        field.Advance();
        for (size_t i = 0; i < transforms.size(); ++i) transforms[i]->SetLocalPosition({field.x[i], field.y[i], 0});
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
BENCHMARK(BM_Contacts_Engine)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same circles through Box2D alone: no transforms, no pair memory, no callbacks.
void BM_Contacts_BareTree(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    b2DynamicTree tree;
    std::vector<b2CircleShape> shapes(static_cast<size_t>(count));
    std::vector<b2Transform> placements(static_cast<size_t>(count));
    std::vector<b2AABB> boxes(static_cast<size_t>(count));
    std::vector<int32> proxies(static_cast<size_t>(count));
    auto place = [&](size_t i) {
        placements[i].Set(b2Vec2(field.x[i], field.y[i]), 0.0f);
        float r = field.radius[i];
        boxes[i].lowerBound.Set(field.x[i] - r, field.y[i] - r);
        boxes[i].upperBound.Set(field.x[i] + r, field.y[i] + r);
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        shapes[i].m_p.SetZero();
        shapes[i].m_radius = field.radius[i];
        place(i);
        proxies[i] = tree.CreateProxy(boxes[i], reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    }

    struct PairQuery {
        const b2DynamicTree* tree;
        const std::vector<b2CircleShape>* shapes;
        const std::vector<b2Transform>* placements;
        const std::vector<b2AABB>* boxes;
        size_t self = 0;
        int64_t overlaps = 0;
        bool QueryCallback(int32 proxyId) {
            auto other = static_cast<size_t>(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
            if (other <= self) return true;  // each pair once
            if (!b2TestOverlap((*boxes)[self], (*boxes)[other])) return true;
            if (b2TestOverlap(&(*shapes)[self], 0, &(*shapes)[other], 0, (*placements)[self], (*placements)[other]))
                ++overlaps;
            return true;
        }
    };
    PairQuery query{&tree, &shapes, &placements, &boxes};

    for (auto _ : state) {
        field.Advance();
        for (size_t i = 0; i < shapes.size(); ++i) {
            b2Vec2 before = placements[i].p;
            place(i);
            tree.MoveProxy(proxies[i], boxes[i], placements[i].p - before);
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            query.self = i;
            tree.Query(&query, boxes[i]);
        }
    }
    benchmark::DoNotOptimize(query.overlaps);
    state.counters["pairs/frame"] = static_cast<double>(query.overlaps) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Contacts_BareTree)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
