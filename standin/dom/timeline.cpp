#include "standin/dom/timeline.h"

namespace pexalo::standin::dom {

double Timeline::now() const {
    if (m_paused)
        return m_held;
    return std::chrono::duration<double>(Clock::now() - m_zero).count();
}

void Timeline::seek(double seconds) {
    if (!(seconds > 0))
        seconds = 0;
    if (m_paused)
        m_held = seconds;
    else
        m_zero = Clock::now() -
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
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
    m_paused = false;
    m_held = 0;
}

} // namespace pexalo::standin::dom
