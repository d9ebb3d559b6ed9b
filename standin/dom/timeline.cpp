#include "standin/dom/timeline.h"

namespace pexalo::standin::dom {

double Timeline::now() const {
    if (m_paused)
        return m_held;
    return m_offset + std::chrono::duration<double>(Clock::now() - m_zero).count();
}

void Timeline::seek(double seconds) {
    if (!(seconds > 0))
        seconds = 0;
    if (m_paused) {
        m_held = seconds;
        return;
    }
    // Kept as seconds beside the wall time it was set at: any time a double holds, which the clock's
    // whole ticks would not.
    m_zero = Clock::now();
    m_offset = seconds;
}

void Timeline::pause() {
    if (m_paused)
        return;
    m_held = now();
    m_paused = true;
}

void Timeline::unpause() {
    if (!m_paused)
        return;
    m_paused = false;
    seek(m_held);
}

void Timeline::restart() {
    m_zero = Clock::now();
    m_offset = 0;
    m_paused = false;
    m_held = 0;
}

} // namespace pexalo::standin::dom
