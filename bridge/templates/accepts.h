// Argument tests of the overload trial: what each parameter's converter takes, asked of an argument's type
// before the converter runs, so that an overload the converter would surely refuse costs no conversion and
// no exception.
#pragma once

#include "bridge/py_compat.h"

#include <cstdint>
#include <initializer_list>

namespace pexalo::tpl {

// The largest parameter count a signature may have.
constexpr int MaxParams = 12;

// The argument test of one parameter. `type` is the wrapper type (Class, Interface, Struct) or the address of
// the variable that holds the enumeration class (Enum). A Class test stands for the class converter
// (`class_arg`) of that very type, and a String test for the string converter.
enum class Takes : unsigned char { Anything, Bool, Integer, Float, String, Class, Interface, Struct, Enum };
struct Accepts {
    Takes kind;
    const void* type;
};

// The arguments whose type settles every test without looking further: None and the builtin scalars. None
// of them is a wrapper, nor an instance of one. A subclass of str or float answers every test as str or
// float does: its layout can't be a wrapper's, and every enumeration class is of int.
enum Plain : unsigned { PlainNone, PlainString, PlainFloat, PlainInteger, PlainBool, PlainOther };
constexpr int PlainKinds = PlainOther; // the plain classes that a test may refuse outright

constexpr unsigned plain_bits(std::initializer_list<Plain> plain) {
    unsigned mask = 0;
    for (Plain p : plain)
        mask |= 1u << p;
    return mask;
}

// What each kind of parameter refuses of the plain classes.
constexpr unsigned refused_plain(Takes kind) {
    switch (kind) {
    case Takes::Anything:
        return 0;
    case Takes::Bool:
        return plain_bits({PlainNone, PlainString, PlainFloat, PlainInteger});
    case Takes::Integer:
        return plain_bits({PlainNone, PlainString, PlainFloat, PlainBool});
    case Takes::Float:
        return plain_bits({PlainNone, PlainString, PlainInteger, PlainBool});
    case Takes::String:
        return plain_bits({PlainFloat, PlainInteger, PlainBool});
    case Takes::Class:
    case Takes::Interface:
        return plain_bits({PlainString, PlainFloat, PlainInteger, PlainBool});
    case Takes::Struct:
    case Takes::Enum:
        return plain_bits({PlainNone, PlainString, PlainFloat, PlainInteger, PlainBool});
    }
    return 0;
}

// The tests of a whole signature as bits, so that an overload which plain arguments rule out costs a few
// compares: `refuses` holds, for parameter i, bit PlainKinds * i + c where its test refuses plain class c;
// `open` the parameters without a test (all of them when the signature has none).
struct Shape {
    std::uint64_t refuses = 0;
    std::uint16_t open = 0;
};
static_assert(MaxParams * PlainKinds <= 64 && MaxParams <= 16);

constexpr Shape shape_of(const Accepts* tests, int count) {
    Shape shape;
    if (tests == nullptr) {
        shape.open = 0xFFFF;
        return shape;
    }
    for (int i = 0; i < count; ++i) {
        if (tests[i].kind == Takes::Anything)
            shape.open |= static_cast<std::uint16_t>(1u << i);
        shape.refuses |= std::uint64_t{refused_plain(tests[i].kind)} << (PlainKinds * i);
    }
    return shape;
}

// True only when the converter of `accepts` would refuse `obj` without calling anything that a caller could
// see; false when it accepts or must be asked.
[[nodiscard]] bool refuses(const Accepts& accepts, PyObject* obj);

// The plain class of each positional argument of a call, found once for all of its overloads, and the same
// as bits: `bits` has bit PlainKinds * i + c for argument i of plain class c, `other` bit i for an argument
// of no plain class.
struct ArgClasses {
    PyObject* const* argv = nullptr; // the arguments it describes
    int count = 0;                   // how many of them
    unsigned char plain[MaxParams];
    std::uint64_t bits = 0;
    std::uint32_t other = 0;
};
void classify(PyObject* const* argv, int count, ArgClasses* out);

// What the argument tests say of a whole signature before any converter runs. Refused when some parameter's
// test refuses its argument: the overload cannot be taken, whatever the converters before that parameter
// would do. Untested when a parameter without a test comes first (its converter may run Python code, which
// a trial must not skip). `tests` holds one per parameter, or is null. `seen`, where not null and made for
// `argv`, gives the classes of its arguments.
enum class Verdict { Refused, Passed, Untested };
Verdict pre_check(const Accepts* tests, int count, PyObject* const* argv, const ArgClasses* seen = nullptr);

// The test of an argument of no plain class: `refuses` for such an argument.
[[nodiscard]] bool refuses_other(const Accepts& accepts, PyObject* obj);
// The same, clearing `*lasting` when the answer may change for another argument of the argument's type
// (while a type is not yet known as a class, or an enumeration class is not yet made); an argument of a heap
// type may change its type's answer at any time.
[[nodiscard]] bool refuses_other(const Accepts& accepts, PyObject* obj, bool* lasting);

// The same for the positional arguments that `seen` describes, as many as the signature has parameters: the
// plain arguments settled by the signature's shape, the others by their tests, and only those before the
// first parameter without a test (a refusal after it does not count).
inline Verdict pre_check(const Shape& shape, const Accepts* tests, const ArgClasses& seen) {
    int first_open = shape.open != 0 ? __builtin_ctz(shape.open) : MaxParams;
    if (first_open == 0)
        return Verdict::Untested;
    std::uint64_t hit = shape.refuses & seen.bits;
    if (hit != 0 && __builtin_ctzll(hit) / PlainKinds < first_open)
        return Verdict::Refused;
    for (std::uint32_t left = seen.other & ((1u << first_open) - 1); left != 0; left &= left - 1) {
        int i = __builtin_ctz(left);
        if (refuses_other(tests[i], seen.argv[i]))
            return Verdict::Refused;
    }
    return first_open < MaxParams ? Verdict::Untested : Verdict::Passed;
}

// True for the converters that may ask managed code whether an argument is assignable (class, value type and
// interface parameters).
[[nodiscard]] inline bool asks_managed(const Accepts& accepts) {
    return accepts.kind == Takes::Class || accepts.kind == Takes::Interface || accepts.kind == Takes::Struct;
}

} // namespace pexalo::tpl
