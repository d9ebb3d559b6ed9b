#include <string>
#include <vector>

#include "bridge/convert/decimal.h"
#include "tests/native/conv_support.h"

namespace {

constexpr const char* too_large = "OverflowError: value too large for .Net decimal";

// "integer/scale" with a leading "-" for the sign bit, from the four words.
std::string describe(const uint32_t w[4]) {
    unsigned __int128 integer =
        (static_cast<unsigned __int128>(w[2]) << 64) | (static_cast<unsigned __int128>(w[1]) << 32) | w[0];
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(integer % 10)));
        integer /= 10;
    } while (integer != 0);
    const bool negative = (w[3] & 0x8000'0000u) != 0;
    const uint32_t stray = w[3] & ~0x80FF'0000u;
    return (negative ? "-" : "") + digits + "/" + std::to_string((w[3] >> 16) & 0xFF) +
           (stray != 0 ? " stray flag bits" : "");
}

// The decimal converters take the words themselves rather than a pointer to them.
std::string convert_words(int (*converter)(PyObject*, uint32_t*), const char* expression, uint32_t* words) {
    auto adapted = [converter](PyObject* obj, uint32_t** out) { return converter(obj, *out); };
    return convert(adapted, expression, words);
}

} // namespace

TEST(ConvDecimal, PythonToWords) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Decimal('79228162514264337593543950335')", "79228162514264337593543950335/0"},
        {"Decimal('79228162514264337593543950336')", too_large},
        {"Decimal('7.9228162514264337593543950336')", "7922816251426433759354395034/27"},
        {"Decimal('7.9228162514264337593543950335')", "79228162514264337593543950335/28"},
        {"Decimal('1.000')", "1000/3"},
        {"Decimal('-12.34')", "-1234/2"},
        {"Decimal('-0')", "0/0"},
        {"Decimal('0.000')", "0/0"},
        {"Decimal('6E-29')", "1/28"},
        {"Decimal('5E-29')", "0/0"},
        {"Decimal('1E-29')", "0/0"},
        {"Decimal('1E-100')", "0/0"},
        {"Decimal('2.5E-28')", "2/28"},
        {"Decimal('1.5E-28')", "2/28"},
        {"Decimal('-3.5E-28')", "-4/28"},
        {"Decimal('0.99999999999999999999999999999')",
         "10000000000000000000000000000/28"}, // the carry runs through every group
        {"Decimal('1.2345678901234567890123456789012345')", "12345678901234567890123456789/28"},
        {"Decimal('1E+28')", "10000000000000000000000000000/0"},
        {"Decimal('12E+27')", "12000000000000000000000000000/0"},
        {"Decimal('1E+29')", too_large},
        {"Decimal('1E+100000')", too_large},
        {"Decimal('0E+100000')", "0/0"},
        {"Decimal('1' * 31)", too_large},
        {"Decimal('NaN')", "OverflowError: value is not a number"},
        {"Decimal('sNaN')", "OverflowError: value is not a number"},
        {"Decimal('-Infinity')", "OverflowError: value too large for .Net 'Decimal'"},
        {"Decimal(5).as_tuple()", "5/0"},
        {"1.5", "TypeError: can't build Decimal from 'float'"},
    };
    for (auto [expression, expected] : cases) {
        uint32_t words[4] = {7, 7, 7, 7};
        const std::string error = convert_words(fn_conv_py_decimal_to_clr_decimal, expression, words);
        EXPECT_EQ(error.empty() ? describe(words) : error, expected) << expression;
    }
}

TEST(ConvDecimal, HandMadeTuplesAreChecked) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"decimal.DecimalTuple(0, (1, 2), -1)", "12/1"},
        {"decimal.DecimalTuple(0, (12,), 0)", "ValueError: coefficient must be a tuple of digits"},
        {"decimal.DecimalTuple(0, [1], 0)", "ValueError: coefficient must be a tuple of digits"},
        {"decimal.DecimalTuple(2, (1,), 0)", "ValueError: sign must be an integer with the value 0 or 1"},
        {"decimal.DecimalTuple(0, (1,), 'x')", "TypeError: can't build 'Decimal' from exponent value 'x'"},
        {"decimal.DecimalTuple(0, (1,), 1.0)", "TypeError: unknown exponent type 'float'"},
        {"decimal.DecimalTuple(0, (1,), -2**70)", "0/0"},
        {"decimal.DecimalTuple(0, (1,), 2**70)", too_large},
    };
    for (auto [expression, expected] : cases) {
        uint32_t words[4] = {};
        const std::string error = convert_words(fn_read_py_decimal_tuple, expression, words);
        EXPECT_EQ(error.empty() ? describe(words) : error, expected) << expression;
    }
}

TEST(ConvDecimal, WordsToPython) {
    const std::vector<std::pair<std::array<uint32_t, 4>, const char*>> cases = {
        {{1234, 0, 0, 0x8002'0000u}, "Decimal('-12.34')"},
        {{0, 0, 0, 0x0003'0000u}, "Decimal('0.000')"},
        {{0xFFFF'FFFFu, 0xFFFF'FFFFu, 0xFFFF'FFFFu, 0}, "Decimal('79228162514264337593543950335')"},
        {{1, 0, 0, 0x001C'0000u}, "Decimal('1E-28')"},
    };
    for (auto& [words, text] : cases) {
        const std::array<uint32_t, 4> before = words;
        EXPECT_EQ(repr(Ref(fn_write_py_decimal(words.data())).get()), text);
        EXPECT_EQ(words, before); // managed code keeps its value
    }
}

TEST(ConvDecimal, RoundTripThroughWords) {
    for (const char* text : {"0.1", "-79228162514264337593543950335", "123456789.987654321", "1E-28", "42"}) {
        Ref value = eval(std::string("Decimal('") + text + "')");
        uint32_t words[4] = {};
        ASSERT_EQ(fn_read_py_decimal(value.get(), words), 1) << text;
        Ref back(fn_write_py_decimal(words));
        EXPECT_EQ(PyObject_RichCompareBool(back.get(), value.get(), Py_EQ), 1)
            << text << " " << repr(back.get());
    }
}
