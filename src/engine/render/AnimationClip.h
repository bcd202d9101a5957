#pragma once
// What an animator state plays: a run of sprite frames at a frame rate, and optional curves
// over the object's scale, rotation and alpha (a death "spin-shrink-fade"). Curves are relative
// to the values the object had when the state began, so one clip serves fish of any size.
// Plain data: build clips in scene and template builders.

#include "engine/core/Math.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationClip {
    /// A value over time: keys joined by straight lines, flat before the first key and after
    /// the last. Keys are kept in time order.
    struct Curve {
        struct Key {
            float time;   ///< seconds from the start of the clip
            float value;
        };
        std::vector<Key> keys;

        Curve() = default;
        Curve(std::initializer_list<Key> k) : keys(k) { Sort(); }

        bool empty() const { return keys.empty(); }
        /// Time of the last key; 0 when empty.
        float duration() const { return keys.empty() ? 0.f : keys.back().time; }
        /// The value at `time`; `fallback` when the curve has no keys.
        float Evaluate(float time, float fallback = 0) const {
            if (keys.empty()) return fallback;
            if (time <= keys.front().time) return keys.front().value;
            if (time >= keys.back().time) return keys.back().value;
            auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
            auto lo = hi - 1;
            float span = hi->time - lo->time;
            float u = span > 0 ? (time - lo->time) / span : 1.f;
            return lo->value + (hi->value - lo->value) * u;
        }
        /// Adds a key, keeping time order.
        void Add(float time, float value) {
            keys.push_back({time, value});
            Sort();
        }

    private:
        void Sort() {
            std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        }
    };

    std::string name;
    std::vector<const Sprite*> frames;  ///< shown one after another (a null frame shows nothing)
    float fps = 12;                     ///< frames per second
    bool loop = true;                   ///< false: the clip ends on its last frame and holds it
    Curve scale;                        ///< multiplies the local x and y scale
    Curve rotation;                     ///< degrees added to the local rotation
    Curve alpha;                        ///< multiplies the colour's alpha

    /// Seconds of one run: the frames at fps, or the longest curve if that is longer.
    float length() const {
        float framesLength = (frames.empty() || !(fps > 0)) ? 0.f : static_cast<float>(frames.size()) / fps;
        return std::max({framesLength, scale.duration(), rotation.duration(), alpha.duration()});
    }
    bool hasCurves() const { return !scale.empty() || !rotation.empty() || !alpha.empty(); }
    /// The frame index shown `time` seconds into the clip (looping or holding the last frame).
    int FrameAt(float time) const {
        if (frames.empty() || !(fps > 0)) return -1;
        const int n = static_cast<int>(frames.size());
        int i = static_cast<int>(std::floor(std::max(time, 0.f) * fps));
        if (loop) return i % n;
        return std::min(i, n - 1);
    }

    /// A clip of the sprites NAMES from `library` (each loaded on first use; a missing one is
    /// logged and left out).
    static AnimationClip FromSprites(std::string name, SpriteLibrary& library,
                                     std::initializer_list<std::string_view> names, float fps = 12, bool loop = true) {
        std::vector<const Sprite*> frames;
        for (std::string_view n : names)
            if (const Sprite* s = library.Load(n)) frames.push_back(s);
        return FromFrames(std::move(name), std::move(frames), fps, loop);
    }
    /// A clip of sprites already at hand.
    static AnimationClip FromFrames(std::string name, std::vector<const Sprite*> frames, float fps = 12,
                                    bool loop = true) {
        AnimationClip clip;
        clip.name = std::move(name);
        clip.frames = std::move(frames);
        clip.fps = fps;
        clip.loop = loop;
        return clip;
    }
};

}  // namespace engine
