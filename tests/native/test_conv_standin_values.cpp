// Round trips between Python and the stand-in's plain C++ values, through the real converters and the
// callback tables as they are handed over at start-up.
#include "bridge/convert/variant.h"
#include "bridge/startup/handover.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/pyvalue.h"
#include "tests/native/conv_support.h"

namespace py = pexalo::standin::py;

namespace {

PyObject* get_none() {
    Py_RETURN_NONE;
}
void xincref(PyObject* obj) {
    Py_XINCREF(obj);
}
void xdecref(PyObject* obj) {
    Py_XDECREF(obj);
}

class StandinValues : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        using namespace pexalo::handover;
        static void* object_api[] = {reinterpret_cast<void*>(get_none), reinterpret_cast<void*>(xincref),
                                     reinterpret_cast<void*>(xdecref)};
        static void** tables[9] = {read_callbacks(), write_callbacks(), buffer_callbacks(),
                                   tpo_api_callbacks()};
        py::Callbacks& c = py::callbacks();
        c.string = reinterpret_cast<pexalo::abi::PyStringBuilder>(py_string_builder());
        c.bytes = reinterpret_cast<pexalo::abi::PyBytesBuilder>(py_bytes_builder());
        c.u16_buffer = reinterpret_cast<pexalo::abi::U16BufferBuilder>(u16_buffer_builder());
        c.object_api = object_api;
        c.static_tables = tables;
    }

    // Python value -> variant -> C++ value -> Python value.
    static Ref round_trip(PyObject* obj, py::Value* seen = nullptr) {
        VariantArg arg{};
        EXPECT_EQ(fn_conv_py_variant_to_clr_variant(obj, &arg), 1) << repr(obj);
        py::Value value = py::read_variant(arg);
        if (seen != nullptr)
            *seen = value;
        return Ref(py::make_value(value));
    }
};

} // namespace

TEST_F(StandinValues, EqualAfterTheRoundTrip) {
    for (const char* expression :
         {"None", "True", "-5", "2**31", "2**63", "-2**63", "0.1", "'t\\u00e9xt \\U0001F600'", "''",
          "Decimal('-12.340')", "Decimal('79228162514264337593543950335')", "dt(2020, 2, 29, 13, 14, 15, 16)",
          "dt(2020, 1, 1, 12, tzinfo=timezone(timedelta(hours=-3)))", "timedelta(days=-3, microseconds=7)",
          "uuid.UUID('12345678-9abc-def0-1234-56789abcdef0')"}) {
        Ref obj = eval(expression);
        Ref back = round_trip(obj.get());
        EXPECT_EQ(PyObject_RichCompareBool(back.get(), obj.get(), Py_EQ), 1)
            << expression << " -> " << repr(back.get());
        EXPECT_EQ(Py_TYPE(back.get()), Py_TYPE(obj.get())) << expression;
    }
}

TEST_F(StandinValues, ValuesTakeTheirManagedShape) {
    py::Value value;
    Ref small = eval("7");
    round_trip(small.get(), &value);
    EXPECT_EQ(std::get<std::int32_t>(value), 7);
    Ref wide = eval("2**63");
    round_trip(wide.get(), &value);
    EXPECT_EQ(std::get<std::uint64_t>(value), uint64_t{1} << 63);
    Ref bytes = eval("memoryview(b'abc')");
    EXPECT_EQ(repr(round_trip(bytes.get(), &value).get()), "bytearray(b'abc')");
    EXPECT_EQ(std::get<py::Bytes>(value), (py::Bytes{'a', 'b', 'c'}));
    Ref day = eval("date(2020, 1, 2)");
    EXPECT_EQ(repr(round_trip(day.get()).get()), "datetime.datetime(2020, 1, 2, 0, 0)");
    Ref clock = eval("time(10, 30, tzinfo=timezone.utc)");
    round_trip(clock.get(), &value);
    EXPECT_EQ(std::get<ClrDateTimeOffset>(value).offset, 0);
    Ref list = eval("[1, 2]");
    Ref same = round_trip(list.get(), &value);
    EXPECT_EQ(same.get(), list.get());
    EXPECT_TRUE(std::get<py::Sequence>(value).is_list);
}

TEST_F(StandinValues, PythonErrorsStayPending) {
    for (auto [expression, error] :
         {std::pair{"Decimal('NaN')", "OverflowError: value is not a number"},
          std::pair{"memoryview(b'abcd')[::2]", "BufferError: buffer is not contiguous"},
          std::pair{"2**64", "TypeError: can't build integer value from 'int'"}}) {
        Ref obj = eval(expression);
        VariantArg arg{};
        ASSERT_EQ(fn_conv_py_variant_to_clr_variant(obj.get(), &arg), 1);
        EXPECT_THROW(py::read_variant(arg), pexalo::standin::PythonErrorPending) << expression;
        EXPECT_EQ(take_error(), error);
    }
}

TEST_F(StandinValues, StringsAndBytesArguments) {
    Ref text = eval("'caf\\u00e9 \\u20ac'");
    PyStringArg view{};
    ASSERT_EQ(fn_conv_py_string_to_clr_string_value(text.get(), &view), 1);
    EXPECT_EQ(py::read_string(view), "caf\u00e9 \u20ac");
    EXPECT_EQ(py::read_u16(view), u"caf\u00e9 \u20ac");
    const PyStringArg none{-1, 0, nullptr};
    EXPECT_EQ(py::read_optional_string(none), std::nullopt);
    EXPECT_THROW(py::read_string(none, "name"), pexalo::standin::ArgumentNull);
    Ref lone = eval("'a\\ud800'");
    ASSERT_EQ(fn_conv_py_string_to_clr_string_value(lone.get(), &view), 1);
    EXPECT_EQ(py::read_u16(view), (std::u16string{u'a', char16_t(0xD800)}));
    EXPECT_THROW(py::read_string(view), pexalo::standin::FormatError);
    EXPECT_EQ(repr(Ref(py::make_str(std::string_view("na\u00efve"))).get()), "'na\u00efve'");
    const PyBytesArg bytes{1, 2, const_cast<char*>("xy")};
    EXPECT_EQ(py::read_bytes(bytes), (py::Bytes{'x', 'y'}));
    EXPECT_EQ(py::read_optional_bytes(PyBytesArg{0, -1, nullptr}), std::nullopt);
}

TEST_F(StandinValues, TimezonesAndChars) {
    EXPECT_EQ(repr(Ref(py::make_timezone(py::TimeSpan{18'000'000'000}, u"X")).get()),
              "datetime.timezone(datetime.timedelta(seconds=1800), 'X')");
    EXPECT_EQ(repr(Ref(py::make_timezone(py::TimeSpan{0})).get()), "datetime.timezone.utc");
    EXPECT_EQ(repr(Ref(py::make_char(u'\u00e9')).get()), "'\u00e9'");
    EXPECT_THROW(py::make_char(char16_t(0xDFFF)), pexalo::standin::PythonErrorPending);
    EXPECT_EQ(take_error().rfind("UnicodeDecodeError", 0), 0u);
}
