// The clock of a document's animations (SVG 1.1 DOM, SVGSVGElement): it reads 0 when the document loads and
// runs with the wall clock while it is not paused; setting it moves the document's time to the new value.
#pragma once

#include <chrono>

namespace pexalo::standin::dom {

class Timeline {
public:
    // Seconds of document time.
    double now() const;
    // Negative times are the start: the document has no time before it.
    void seek(double seconds);
    void pause();
    void unpause();
    bool paused() const { return m_paused; }
    // As at the load of a document: time 0, running.
    void restart();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_zero = Clock::now(); // the wall time at which the document time was m_offset
    double m_offset = 0;
    bool m_paused = false;
    double m_held = 0; // the document time while paused
};

} // namespace pexalo::standin::dom
