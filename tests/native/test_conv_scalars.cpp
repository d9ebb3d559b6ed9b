#include <cmath>
#include <vector>

#include "bridge/convert/scalars.h"
#include "tests/native/conv_support.h"

namespace {

struct IntCase {
    const char* expression;
    long long expected; // ignored when an error is expected
    const char* error;  // "" for success
};

template <typename T> void check_cases(int (*converter)(PyObject*, T*), const std::vector<IntCase>& cases) {
    for (const IntCase& c : cases) {
        T out{};
        const std::string error = convert(converter, c.expression, out);
        EXPECT_EQ(error, c.error) << c.expression;
        if (error.empty() && *c.error == '\0') {
            EXPECT_EQ(out, static_cast<T>(c.expected)) << c.expression;
        }
    }
}

const char* const negative_unsigned = "OverflowError: can't convert negative int to unsigned";

} // namespace

TEST(ConvIntegers, TypeTestThenInterpreterThenRange) {
    check_cases<uint8_t>(fn_conv_py_ulong_to_clr_uint8,
                         {{"255", 255, ""},
                          {"0", 0, ""},
                          {"256", 0, "OverflowError: value '256' is out of the UINT8 range"},
                          {"-1", 0, negative_unsigned},
                          {"True", 0, "TypeError: integer argument expected, got 'bool'"},
                          {"1.0", 0, "TypeError: integer argument expected, got 'float'"}});
    check_cases<uint16_t>(
        fn_conv_py_ulong_to_clr_uint16,
        {{"65535", 65535, ""}, {"65536", 0, "OverflowError: value '65536' is out of the UINT16 range"}});
    check_cases<int32_t>(fn_conv_py_long_to_clr_int32,
                         {{"2147483647", 2147483647, ""},
                          {"-2147483648", -2147483648LL, ""},
                          {"2147483648", 0, "OverflowError: value '2147483648' is out of the INT32 range"},
                          {"-2147483649", 0, "OverflowError: value '-2147483649' is out of the INT32 range"},
                          {"2**64", 0, "OverflowError: int too big to convert"},
                          {"'1'", 0, "TypeError: integer argument expected, got 'str'"}});
    check_cases<uint32_t>(
        fn_conv_py_ulong_to_clr_uint32,
        {{"4294967295", 4294967295LL, ""},
         {"4294967296", 0, "OverflowError: value '4294967296' is out of the UINT32 range"}});
    check_cases<int64_t>(fn_conv_py_long_to_clr_int64,
                         {{"-2**63", INT64_MIN, ""},
                          {"2**63 - 1", INT64_MAX, ""},
                          {"2**64", 0, "OverflowError: int too big to convert"},
                          {"None", 0, "TypeError: integer argument expected, got 'NoneType'"}});
    check_cases<uint64_t>(fn_conv_py_ulong_to_clr_uint64,
                          {{"2**64 - 1", -1, ""},
                           {"2**64", 0, "OverflowError: int too big to convert"},
                           {"-1", 0, negative_unsigned}});
}

TEST(ConvIntegers, IntSubclassesCountButBoolNever) {
    // The same answer on every interpreter version: no lookup of enumeration types is involved.
    const std::vector<std::pair<const char*, int>> cases = {
        {"1", 1}, {"Flags.A", 1}, {"Small(7)", 1}, {"True", 0}, {"1.0", 0}, {"'1'", 0}, {"None", 0}};
    for (auto [expression, expected] : cases) {
        Ref obj = eval(expression);
        EXPECT_EQ(PyShLong_Check(obj.get()), expected) << expression;
        EXPECT_FALSE(PyErr_Occurred());
    }
    check_cases<int32_t>(fn_conv_py_long_to_clr_int32, {{"Flags.A", 1, ""}, {"Small(-5)", -5, ""}});
}

TEST(ConvBool, ExactBoolOnly) {
    check_cases<bool>(fn_conv_py_bool_to_clr_bool,
                      {{"True", 1, ""},
                       {"False", 0, ""},
                       {"1", 0, "TypeError: can't build bool from 'int'"},
                       {"None", 0, "TypeError: can't build bool from 'NoneType'"}});
}

TEST(ConvFloat, FloatAndSubclassesOnly) {
    double d = 0;
    EXPECT_EQ(convert(fn_conv_py_float_to_clr_double, "1.5", d), "");
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(convert(fn_conv_py_float_to_clr_double, "type('F', (float,), {})(2.5)", d), "");
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(convert(fn_conv_py_float_to_clr_double, "1", d),
              "TypeError: numeric argument expected, got 'int'");
    EXPECT_EQ(convert(fn_conv_py_float_to_clr_double, "Decimal(1)", d),
              "TypeError: numeric argument expected, got 'decimal.Decimal'");
    float f = 0;
    EXPECT_EQ(convert(fn_conv_py_float_to_clr_float, "1e300", f), "");
    EXPECT_TRUE(std::isinf(f));
    EXPECT_EQ(convert(fn_conv_py_float_to_clr_float, "True", f),
              "TypeError: numeric argument expected, got 'bool'");
}

TEST(ConvReadCallbacks, VersLongPicksTheNarrowestType) {
    const std::vector<std::tuple<const char*, int, int64_t>> cases = {
        {"-1", 1, -1},
        {"-2**31", 1, INT32_MIN},
        {"2**31", 2, int64_t{1} << 31},
        {"-2**63", 2, INT64_MIN},
        {"2**63", 3, INT64_MIN},
        {"2**64 - 1", 3, -1},
        {"Flags.A", 1, 1},
    };
    for (auto [expression, width, bits] : cases) {
        Ref obj = eval(expression);
        int64_t out = 0;
        EXPECT_EQ(fn_read_py_vers_long(obj.get(), &out), width) << expression;
        EXPECT_EQ(out, bits) << expression;
        EXPECT_EQ(take_error(), "");
    }
    for (const char* expression : {"2**64", "-2**63 - 1", "1.0"}) {
        Ref obj = eval(expression);
        int64_t out = 0;
        EXPECT_EQ(fn_read_py_vers_long(obj.get(), &out), 0);
        EXPECT_EQ(take_error(), std::string("TypeError: can't build integer value from '") +
                                    Py_TYPE(obj.get())->tp_name + "'");
    }
    EXPECT_EQ(fn_read_py_vers_long(Py_None, nullptr), 0);
    EXPECT_EQ(take_error(), "SystemError: fn_read_py_vers_long called with a null pointer");
}

TEST(ConvReadCallbacks, BoolAndDouble) {
    EXPECT_TRUE(fn_read_py_bool(Py_True));
    EXPECT_FALSE(fn_read_py_bool(Py_False));
    double d = 0;
    Ref value = eval("-0.25");
    EXPECT_EQ(fn_read_py_double(value.get(), &d), 1);
    EXPECT_EQ(d, -0.25);
}

TEST(ConvWriteCallbacks, Scalars) {
    EXPECT_EQ(repr(Ref(fn_write_py_bool(0)).get()), "False");
    EXPECT_EQ(repr(Ref(fn_write_py_bool(2)).get()), "True");
    EXPECT_EQ(repr(Ref(fn_write_py_long(INT32_MIN)).get()), "-2147483648");
    EXPECT_EQ(repr(Ref(fn_write_py_ulong(UINT32_MAX)).get()), "4294967295");
    EXPECT_EQ(repr(Ref(fn_write_py_longlong(INT64_MIN)).get()), "-9223372036854775808");
    EXPECT_EQ(repr(Ref(fn_write_py_ulonglong(UINT64_MAX)).get()), "18446744073709551615");
    EXPECT_EQ(repr(Ref(fn_write_py_double(0.5)).get()), "0.5");
}
