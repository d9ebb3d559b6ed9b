#include <cstring>
#include <memory>

#include "bridge/convert/strings.h"
#include "tests/native/conv_support.h"

namespace {

// The code points of a view, re-read from its storage width.
std::u32string read_view(const PyStringArg& view) {
    std::u32string text;
    for (int32_t i = 0; i < view.length; ++i) {
        if (view.width == 1)
            text += static_cast<const uint8_t*>(view.data)[i];
        else if (view.width == 2)
            text += static_cast<const uint16_t*>(view.data)[i];
        else
            text += static_cast<const uint32_t*>(view.data)[i];
    }
    return text;
}

} // namespace

TEST(ConvStrings, ViewOfTheStringsOwnStorage) {
    struct Case {
        const char* expression;
        int32_t width;
        std::u32string text;
    };
    const Case cases[] = {
        {"'abc'", 1, U"abc"},
        {"'\\xe9'", 1, U"\u00e9"},
        {"'x\\u20ac'", 2, U"x\u20ac"},
        {"'\\U0001F600!'", 4, U"\U0001F600!"},
        {"''", 1, U""},
        // A subclass instance keeps its characters in a separate block.
        {"type('S', (str,), {})('sub\\u20ac')", 2, U"sub\u20ac"},
    };
    for (const Case& c : cases) {
        Ref str = eval(c.expression); // the view lives as long as the string
        PyStringArg view{};
        EXPECT_EQ(fn_conv_py_string_to_clr_string(str.get(), &view), 1) << c.expression;
        EXPECT_EQ(view.width, c.width) << c.expression;
        EXPECT_EQ(read_view(view), c.text) << c.expression;
    }
}

TEST(ConvStrings, NoneAndRefusals) {
    PyStringArg view{7, 7, nullptr};
    EXPECT_EQ(convert(fn_conv_py_string_to_clr_string, "None", view), "");
    EXPECT_EQ(view.length, -1);
    EXPECT_EQ(convert(fn_conv_py_string_to_clr_string, "b'abc'", view),
              "TypeError: can't build String from 'bytes'");
    EXPECT_EQ(fn_read_py_string(Py_None, &view), 0);
    EXPECT_EQ(take_error(), "TypeError: can't build String from 'NoneType'");
    EXPECT_EQ(fn_read_py_string(Py_None, nullptr), 0);
    EXPECT_EQ(take_error(), "SystemError: fn_read_py_string called with a null pointer");
}

TEST(ConvStrings, LengthMustFitInt32) {
    int32_t out = 5;
    EXPECT_TRUE(fn_fits_clr_length(2147483647, &out));
    EXPECT_EQ(out, 2147483647);
    EXPECT_FALSE(fn_fits_clr_length(Py_ssize_t{2147483647} + 1, &out));
    EXPECT_EQ(out, 2147483647);
}

TEST(ConvChars, OneUtf16CodeUnit) {
    const std::pair<const char*, uint16_t> accepted[] = {
        {"'A'", 0x41}, {"'\\u20ac'", 0x20AC}, {"'\\uffff'", 0xFFFF}};
    for (auto [expression, unit] : accepted) {
        uint16_t out = 0;
        EXPECT_EQ(convert(fn_conv_py_string_to_clr_char, expression, out), "") << expression;
        EXPECT_EQ(out, unit) << expression;
    }
    const std::pair<const char*, const char*> refused[] = {
        {"''", "TypeError: string must contain one UTF-16 code unit"},
        {"'ab'", "TypeError: string must contain one UTF-16 code unit"},
        {"'\\U0001F600'", "TypeError: string must contain one UTF-16 code unit"},
        {"'\\u20ac\\u20ac'", "TypeError: string must contain one UTF-16 code unit"},
        // A surrogate has no UTF-16 form: the encoder refuses it, alone, paired or among other text.
        {"'\\ud800'", "UnicodeEncodeError: 'utf-16' codec can't encode character '\\ud800' in position 0: "
                      "surrogates not allowed"},
        {"'\\udfff'", "UnicodeEncodeError: 'utf-16' codec can't encode character '\\udfff' in position 0: "
                      "surrogates not allowed"},
        {"'\\ud83d\\ude00'",
         "UnicodeEncodeError: 'utf-16' codec can't encode character '\\ud83d' in position 0: "
         "surrogates not allowed"},
        {"'a\\ud800'", "UnicodeEncodeError: 'utf-16' codec can't encode character '\\ud800' in position 1: "
                       "surrogates not allowed"},
        {"65", "TypeError: can't build Char from 'int'"},
    };
    for (auto [expression, error] : refused) {
        uint16_t out = 0;
        EXPECT_EQ(convert(fn_conv_py_string_to_clr_char, expression, out), error) << expression;
    }
}

TEST(ConvChars, BackToPython) {
    EXPECT_EQ(repr(Ref(fn_write_py_char(0x20AC)).get()), "'\u20ac'");
    EXPECT_EQ(fn_conv_clr_char_to_py_string(0xD800), nullptr);
    EXPECT_EQ(take_error().rfind("UnicodeDecodeError: ", 0), 0u);
}

TEST(ConvBuilders, Utf16ToStr) {
    // Each str is made at the width Python itself would choose, so that it equals the same text made in
    // Python: a wider store of the same characters would compare unequal.
    struct Case {
        std::u16string text;
        const char* same;
        int kind;
    };
    const Case cases[] = {
        {u"", "''", PyUnicode_1BYTE_KIND},
        {u"plain\u007f", "'plain\\x7f'", PyUnicode_1BYTE_KIND},
        {u"caf\u00e9\u0080", "'caf\\xe9\\x80'", PyUnicode_1BYTE_KIND},
        {u"\u00ff\u0100", "'\\xff\\u0100'", PyUnicode_2BYTE_KIND},
        {u"a\ue000\ufffd\uffff", "'a\\ue000\\ufffd\\uffff'", PyUnicode_2BYTE_KIND},
        {u"h\u00e9\u20ac\U0001F600", "'h\\xe9\\u20ac\\U0001F600'", PyUnicode_4BYTE_KIND},
        {u"\U0010FFFFz", "'\\U0010FFFFz'", PyUnicode_4BYTE_KIND},
    };
    for (const Case& c : cases) {
        Ref str(fn_conv_clr_string_to_py_string(c.text.data(), static_cast<int32_t>(c.text.size())));
        ASSERT_NE(str.get(), nullptr) << c.same;
        EXPECT_EQ(PyUnicode_KIND(str.get()), c.kind) << c.same;
        EXPECT_EQ(PyObject_RichCompareBool(str.get(), eval(c.same).get(), Py_EQ), 1) << c.same;
    }
    EXPECT_EQ(repr(Ref(fn_conv_clr_string_to_py_string(nullptr, 0)).get()), "''");
    // A byte-order mark in managed text is a character like any other.
    const char16_t bom[] = u"\ufeffa";
    EXPECT_EQ(PyUnicode_GET_LENGTH(Ref(fn_conv_clr_string_to_py_string(bom, 2)).get()), 2);
}

TEST(ConvBuilders, BadManagedTextRaisesInsteadOfCrashing) {
    const char16_t lone[] = {u'a', char16_t(0xDC00)};
    EXPECT_EQ(fn_conv_clr_string_to_py_string(lone, 2), nullptr);
    EXPECT_EQ(take_error().rfind("UnicodeDecodeError: ", 0), 0u);
    EXPECT_EQ(fn_conv_clr_string_to_py_string(lone, -1), nullptr);
    EXPECT_EQ(take_error(), "SystemError: string builder: invalid text (count -1)");
    EXPECT_EQ(fn_conv_clr_string_to_py_string(nullptr, 3), nullptr);
    EXPECT_EQ(take_error(), "SystemError: string builder: invalid text (count 3)");
}

TEST(ConvBuilders, UnraisableLeavesNothingPending) {
    exec("import sys\nseen = []\nold_hook = sys.unraisablehook\nsys.unraisablehook = lambda u: "
         "seen.append((u.exc_type, u.object))");
    const char16_t lone[] = {char16_t(0xD800)};
    EXPECT_EQ(fn_conv_clr_string_to_py_unraisable(lone, 1), nullptr);
    EXPECT_FALSE(PyErr_Occurred());
    exec("sys.unraisablehook = old_hook");
    EXPECT_EQ(repr(eval("seen").get()), "[(<class 'UnicodeDecodeError'>, 'FormatCallbackException')]");
    EXPECT_EQ(repr(Ref(fn_conv_clr_string_to_py_unraisable(u"ok", 2)).get()), "'ok'");
}

TEST(ConvBuilders, U16Buffer) {
    std::unique_ptr<std::u16string> copy(fn_create_u16_buffer(u"Pexalo.Node", 6));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy, u"Pexalo");
    std::unique_ptr<std::u16string> empty(fn_create_u16_buffer(nullptr, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(fn_create_u16_buffer(nullptr, 4), nullptr);
    EXPECT_EQ(fn_create_u16_buffer(u"x", -1), nullptr);
}
