// Animation timing lists (begin and end values) and key spline lists.
#include "standin/builder/fluent.h"
#include "standin/builder/text.h"

#include "standin_api/svg.builder/AnimationSplineBuilder.h"
#include "standin_api/svg.builder/TimingValueBuilder.h"

using namespace pexalo::standin::api;

namespace pexalo::standin::builder {

namespace {

struct TimingKind {
    static const TypeInfo& type() { return pexalo_ti_E181190D_TimingValueBuilder(); }
    static constexpr const char* separator = ";";
};
struct SplineKind {
    static const TypeInfo& type() { return pexalo_ti_D15F1111_AnimationSplineBuilder(); }
    static constexpr const char* separator = "; ";
};
using TimingValueBuilder = ListBuilder<TimingKind>;
using AnimationSplineBuilder = ListBuilder<SplineKind>;

// "+2s" or "-1.5s" after a timing base; nothing without an offset.
std::string offset_after(std::int32_t has_offset, std::int64_t ticks) {
    if (!has_offset)
        return {};
    std::string text = clock_value(ticks);
    return text[0] == '-' ? text : "+" + text;
}

// A name as a timing value holds it, with the characters that the timing grammar reads as separators
// ('.' ends an element id, '+' and '-' start an offset) escaped by a backslash.
std::string escaped_name(const std::string& name) {
    std::string text;
    for (char c : name) {
        if (c == '.' || c == '-' || c == '+')
            text += '\\';
        text += c;
    }
    return text;
}

// An element id: an XML name.
std::string timing_id(const PyStringArg* id) {
    std::string name = py::read_string(id, "id");
    if (!is_ncname(name))
        throw ArgumentError("'" + name + "' is not a valid element id");
    return escaped_name(name);
}

// "id." before an event or a repeat, whose element the grammar lets go unnamed: nothing for a null id,
// which stands for the element that the timing value belongs to.
std::string optional_base(const PyStringArg* id) {
    return id->length < 0 ? std::string() : timing_id(id) + ".";
}

template <class Make> ClrHandle timing(ClrHandle self, Make&& make) {
    return add_part<TimingValueBuilder>(self, std::forward<Make>(make));
}

} // namespace

} // namespace pexalo::standin::builder

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

ClrHandle hook::TimingValueBuilder_ctor_000_TimingValueBuilder() {
    return construct<TimingValueBuilder>();
}

_object* hook::TimingValueBuilder_call_000_FormatTimeSpan(std::int64_t ticks) {
    return py::make_str(clock_value(ticks));
}

ClrHandle hook::TimingValueBuilder_call_000_AddOffset(ClrHandle self, std::int64_t ticks) {
    return timing(self, [&] { return clock_value(ticks); });
}

ClrHandle hook::TimingValueBuilder_call_000_AddSyncbase(ClrHandle self, const PyStringArg* id,
                                                        const PyStringArg* when, std::int32_t has_offset,
                                                        std::int64_t ticks) {
    return timing(self, [&] {
        std::string base = timing_id(id);
        std::string moment = py::read_string(when, "timing");
        if (moment != "begin" && moment != "end")
            throw ArgumentError("'timing' must be \"begin\" or \"end\", not '" + moment + "'");
        return base + "." + moment + offset_after(has_offset, ticks);
    });
}

ClrHandle hook::TimingValueBuilder_call_000_AddEvent(ClrHandle self, const PyStringArg* id,
                                                     const PyStringArg* event_name, std::int32_t has_offset,
                                                     std::int64_t ticks) {
    return timing(self, [&] {
        std::string base = optional_base(id);
        std::string event = py::read_string(event_name, "event_name");
        if (!is_ncname(event))
            throw ArgumentError("'" + event + "' is not a valid event name");
        return base + escaped_name(event) + offset_after(has_offset, ticks);
    });
}

ClrHandle hook::TimingValueBuilder_call_000_AddRepeat(ClrHandle self, const PyStringArg* id,
                                                      std::int32_t repeat_count, std::int32_t has_offset,
                                                      std::int64_t ticks) {
    return timing(self, [&] {
        std::string base = optional_base(id);
        if (repeat_count < 0)
            throw ArgumentOutOfRange("'repeat_count' must not be negative");
        return base + "repeat(" + integer(repeat_count) + ")" + offset_after(has_offset, ticks);
    });
}

ClrHandle hook::TimingValueBuilder_call_000_AddAccessKey(ClrHandle self, char16_t key,
                                                         std::int32_t has_offset, std::int64_t ticks) {
    return timing(self, [&] {
        // ')' would end the value and ';' the list it stands in.
        if ((key >= 0xD800 && key <= 0xDFFF) || key < 0x20 || key == 0x7F || key == u')' || key == u';')
            throw ArgumentError("the access key must be one printable character other than ')' and ';'");
        return "accessKey(" + to_utf8(std::u16string(1, key)) + ")" + offset_after(has_offset, ticks);
    });
}

ClrHandle hook::TimingValueBuilder_call_000_AddWallclock(ClrHandle self, std::int64_t when) {
    return timing(self, [&] { return "wallclock(" + wallclock(when) + ")"; });
}

ClrHandle hook::TimingValueBuilder_call_000_AddIndefinite(ClrHandle self) {
    return timing(self, [] { return std::string("indefinite"); });
}

_object* hook::TimingValueBuilder_call_000_Build(ClrHandle self) {
    return build_text<TimingValueBuilder>(self);
}

ClrHandle hook::AnimationSplineBuilder_ctor_000_AnimationSplineBuilder() {
    return construct<AnimationSplineBuilder>();
}

// Each control point of a key spline lies in the unit square.
ClrHandle hook::AnimationSplineBuilder_call_000_AddSpline(ClrHandle self, double x1, double y1, double x2,
                                                          double y2) {
    return fluent<AnimationSplineBuilder>(self, [&](AnimationSplineBuilder& b) {
        std::string text;
        const char* names[] = {"x1", "y1", "x2", "y2"};
        double values[] = {x1, y1, x2, y2};
        for (int i = 0; i < 4; ++i) {
            std::string value = number(values[i], names[i]);
            if (values[i] < 0 || values[i] > 1)
                throw ArgumentOutOfRange(std::string("'") + names[i] + "' must lie between 0 and 1");
            text += (i > 0 ? " " : "") + value;
        }
        b.add(std::move(text));
    });
}

_object* hook::AnimationSplineBuilder_call_000_Build(ClrHandle self) {
    return build_text<AnimationSplineBuilder>(self);
}
