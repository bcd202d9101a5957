/*
 * Lends WallClock a source that reads m_now through a captured this, so later jumps show; the
 * destructor withdraws it.
 */
#include "engine/app/FakeWallClock.h"

namespace engine {

FakeWallClock::FakeWallClock(TimePoint start) : m_now(start) {
    WallClock::SetSource([this] { return m_now; });
}

FakeWallClock::~FakeWallClock() { WallClock::ResetSource(); }

void FakeWallClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    m_now = WallClock::FromLocal({year, month, day, hour, minute, second, 0});
}

}  // namespace engine
