// The engine's clock: monotonic milliseconds that the front end sets (the page
// from performance.now(), the driver from `clock MS`, tests directly). Whatever
// is timed reads it; nothing counts frames for time.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    std::int64_t now() const { return m_now; }
    void set(std::int64_t ms) { m_now = ms; }

private:
    std::int64_t m_now = 0;
};

}

namespace platform {

// Announced on the scene's events each time the front end tells the time
// (not by a tap's time alone): what is timed may run out now.
struct ClockTicked {
    std::int64_t now;
};

}
