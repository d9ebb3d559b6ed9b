// The argument tests of the overload trial against the converters they stand for: a test may refuse only what
// its converter refuses with a TypeError, and must let through everything the converter takes.
#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"
#include "bridge/templates/call.h"
#include "bridge/templates/enums.h"
#include "tests/native/conv_support.h"

#include <vector>

namespace {

using pexalo::tpl::Accepts;
using pexalo::tpl::Converter;
using pexalo::tpl::Takes;

const std::vector<const char*> samples = {"True",
                                          "0",
                                          "2**70",
                                          "-1",
                                          "Small(3)",
                                          "Flags.A",
                                          "1.5",
                                          "float('nan')",
                                          "type('F', (float,), {})(2.0)",
                                          "'text'",
                                          "type('S', (str,), {})('x')",
                                          "''",
                                          "None",
                                          "b'x'",
                                          "object()",
                                          "[1]",
                                          "Decimal(1)"};

// "refused", "taken" or "failed: <error>" for the converter on `obj`.
std::string outcome(Converter converter, PyObject* obj) {
    alignas(16) unsigned char record[64] = {};
    int ok = converter(obj, record);
    std::string error = take_error();
    if (ok == 1)
        return error.empty() ? "taken" : "success with an error pending";
    return error.rfind("TypeError:", 0) == 0 ? "refused" : "failed: " + error;
}

void agree(Takes kind, const void* type, Converter converter, const char* name) {
    for (const char* expression : samples) {
        Ref obj = eval(expression);
        bool refused = pexalo::tpl::refuses(Accepts{kind, type}, obj.get());
        EXPECT_FALSE(PyErr_Occurred()) << name << " " << expression;
        std::string converted = outcome(converter, obj.get());
        if (refused)
            EXPECT_EQ(converted, "refused") << name << " " << expression;
        else
            EXPECT_NE(converted, "refused") << name << " " << expression;
    }
}

PyObject* g_flags = nullptr;
int flags_arg(PyObject* obj, std::int32_t* out) {
    return pexalo::tpl::enum_arg<std::int32_t>(obj, out, g_flags, "Flags");
}

} // namespace

TEST(TemplateAccepts, ScalarTestsAgreeWithTheirConverters) {
    using pexalo::tpl::conv;
    agree(Takes::Bool, nullptr, conv(fn_conv_py_bool_to_clr_bool), "bool");
    agree(Takes::Integer, nullptr, conv(fn_conv_py_ulong_to_clr_uint8), "uint8");
    agree(Takes::Integer, nullptr, conv(fn_conv_py_ulong_to_clr_uint16), "uint16");
    agree(Takes::Integer, nullptr, conv(fn_conv_py_long_to_clr_int32), "int32");
    agree(Takes::Integer, nullptr, conv(fn_conv_py_ulong_to_clr_uint32), "uint32");
    agree(Takes::Integer, nullptr, conv(fn_conv_py_long_to_clr_int64), "int64");
    agree(Takes::Integer, nullptr, conv(fn_conv_py_ulong_to_clr_uint64), "uint64");
    agree(Takes::Float, nullptr, conv(fn_conv_py_float_to_clr_float), "float");
    agree(Takes::Float, nullptr, conv(fn_conv_py_float_to_clr_double), "double");
    agree(Takes::String, nullptr, conv(fn_conv_py_string_to_clr_string), "string");
}

TEST(TemplateAccepts, EnumerationTestFollowsItsClass) {
    Ref flags = eval("Flags");
    g_flags = flags.get();
    agree(Takes::Enum, &g_flags, pexalo::tpl::conv(flags_arg), "enum");
    Ref member = eval("Flags.A");
    EXPECT_FALSE(pexalo::tpl::refuses(Accepts{Takes::Enum, &g_flags}, member.get()));
    g_flags = nullptr; // the class is not made yet: everything is refused
    agree(Takes::Enum, &g_flags, pexalo::tpl::conv(flags_arg), "enum before its class");
    EXPECT_TRUE(pexalo::tpl::refuses(Accepts{Takes::Enum, &g_flags}, member.get()));
}

TEST(TemplateAccepts, PlainArgumentsAreSettledByTheirTypeForWrapperParameters) {
    // The wrapper types are never consulted for None, the builtin scalars and subclasses of str and float
    // (whose layout no wrapper shares).
    struct Case {
        Takes kind;
        bool none_refused;
    };
    for (Case c : {Case{Takes::Class, false}, Case{Takes::Interface, false}, Case{Takes::Struct, true}}) {
        Accepts accepts{c.kind, &PyBaseObject_Type};
        EXPECT_EQ(pexalo::tpl::refuses(accepts, Py_None), c.none_refused) << static_cast<int>(c.kind);
        for (const char* expression :
             {"'text'", "1.5", "0", "True", "type('S', (str,), {})('x')", "type('F', (float,), {})(2.0)"}) {
            Ref obj = eval(expression);
            EXPECT_TRUE(pexalo::tpl::refuses(accepts, obj.get()))
                << static_cast<int>(c.kind) << " " << expression;
        }
    }
}

TEST(TemplateAccepts, SignatureCheckStopsAtTheFirstRefusalOrUntestedParameter) {
    using pexalo::tpl::Verdict;
    Ref text = eval("'text'");
    Ref number = eval("1.5");
    const Accepts string_float[] = {{Takes::String, nullptr}, {Takes::Float, nullptr}};
    const Accepts open_float[] = {{Takes::Anything, nullptr}, {Takes::Float, nullptr}};
    const Accepts float_open[] = {{Takes::Float, nullptr}, {Takes::Anything, nullptr}};
    struct Case {
        const Accepts* tests;
        PyObject* first;
        PyObject* second;
        Verdict expected;
    };
    const Case cases[] = {
        {string_float, text.get(), number.get(), Verdict::Passed},
        {string_float, text.get(), text.get(), Verdict::Refused},
        {string_float, number.get(), number.get(), Verdict::Refused},
        {open_float, text.get(), text.get(), Verdict::Untested}, // the untested converter must still run
        {float_open, text.get(), text.get(), Verdict::Refused},
        {nullptr, text.get(), text.get(), Verdict::Untested},
    };
    for (const Case& c : cases) {
        PyObject* argv[] = {c.first, c.second};
        EXPECT_EQ(pexalo::tpl::pre_check(c.tests, 2, argv), c.expected) << (&c - cases);
    }
}

TEST(TemplateAccepts, SignatureShapeGivesTheVerdictOfTheTestsInTurn) {
    // Every pair of parameter kinds over every pair of sample arguments: the bits of a signature and the
    // classes of a call's arguments must settle a verdict only as the tests taken one by one settle it.
    using pexalo::tpl::Verdict;
    Ref flags = eval("Flags");
    g_flags = flags.get();
    const Accepts kinds[] = {
        {Takes::Anything, nullptr},       {Takes::Bool, nullptr},        {Takes::Integer, nullptr},
        {Takes::Float, nullptr},          {Takes::String, nullptr},      {Takes::Class, &PyLong_Type},
        {Takes::Interface, &PyLong_Type}, {Takes::Struct, &PyLong_Type}, {Takes::Enum, &g_flags}};
    std::vector<Ref> args;
    for (const char* expression : samples)
        args.push_back(eval(expression));
    for (const Accepts& first : kinds) {
        for (const Accepts& second : kinds) {
            const Accepts tests[] = {first, second};
            pexalo::tpl::Shape shape = pexalo::tpl::shape_of(tests, 2);
            for (const Ref& a : args) {
                for (const Ref& b : args) {
                    PyObject* argv[] = {a.get(), b.get()};
                    pexalo::tpl::ArgClasses classes;
                    pexalo::tpl::classify(argv, 2, &classes);
                    EXPECT_EQ(pexalo::tpl::pre_check(shape, tests, classes),
                              pexalo::tpl::pre_check(tests, 2, argv))
                        << static_cast<int>(first.kind) << " " << static_cast<int>(second.kind) << " "
                        << Py_TYPE(a.get())->tp_name << " " << Py_TYPE(b.get())->tp_name;
                }
            }
        }
    }
    const Accepts* none = nullptr;
    PyObject* argv[] = {Py_None};
    pexalo::tpl::ArgClasses classes;
    pexalo::tpl::classify(argv, 1, &classes);
    EXPECT_EQ(pexalo::tpl::pre_check(pexalo::tpl::shape_of(none, 1), none, classes), Verdict::Untested);
    g_flags = nullptr;
}

TEST(TemplateAccepts, ClassTestAnswersEachPairOfTypesOnItsOwn) {
    // The class test remembers its answers per pair of argument and parameter types: asked in turns, over
    // and over, each pair keeps its own.
    Ref list = eval("[1]");
    Ref bytes = eval("b'x'");
    struct Case {
        PyObject* obj;
        PyTypeObject* param;
        bool refused;
    };
    const Case cases[] = {
        {list.get(), &PyList_Type, false},       {list.get(), &PyBytes_Type, true},
        {list.get(), &PyBaseObject_Type, false}, {bytes.get(), &PyList_Type, true},
        {bytes.get(), &PyBytes_Type, false},     {bytes.get(), &PyBaseObject_Type, false},
    };
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(pexalo::tpl::refuses(Accepts{Takes::Class, c.param}, c.obj), c.refused)
                << round << " " << Py_TYPE(c.obj)->tp_name << " " << c.param->tp_name;
}
