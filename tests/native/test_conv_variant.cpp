#include <vector>

#include "bridge/convert/byref.h"
#include "bridge/convert/decimal.h"
#include "bridge/convert/interim_arg_builder.h"
#include "bridge/convert/nullable.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/variant.h"
#include "bridge/core/markers.h"
#include "bridge/objects/clr_object.h"
#include "tests/native/conv_support.h"

TEST(ConvVariant, KindsInTestOrder) {
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"None", VariantNone},
        {"True", VariantBool},
        {"1", VariantInt},
        {"Flags.A", VariantInt},
        {"Small(3)", VariantInt},
        {"1.5", VariantFloat},
        {"'s'", VariantStr},
        {"type('S', (str,), {})('s')", VariantStr},
        {"b'b'", VariantBuffer},
        {"bytearray()", VariantBuffer},
        {"memoryview(b'm')", VariantBuffer},
        {"[1]", VariantList},
        {"(1,)", VariantTuple},
        {"Decimal('1')", VariantDecimal},
        {"Decimal('1').as_tuple()", VariantDecimalTuple},
        {"dt(2020, 1, 1)", VariantDateTime},
        {"date(2020, 1, 1)", VariantDate},
        {"time(1)", VariantTime},
        {"timedelta(1)", VariantTimeDelta},
        {"uuid.UUID(int=1)", VariantUuid},
    };
    for (auto [expression, kind] : cases) {
        Ref obj = eval(expression);
        VariantArg arg{-1, nullptr};
        ASSERT_EQ(fn_conv_py_variant_to_clr_variant(obj.get(), &arg), 1) << expression << " " << take_error();
        EXPECT_EQ(arg.kind, kind) << expression;
        EXPECT_EQ(arg.value, obj.get()) << expression; // borrowed, no reference taken
    }
}

TEST(ConvVariant, UnknownValuesAreRefused) {
    for (const char* expression : {"{1}", "{}", "object()", "type('L', (list,), {})()",
                                   "__import__('collections').namedtuple('P', 'x')(1)", "1j"}) {
        Ref obj = eval(expression);
        VariantArg arg{};
        EXPECT_EQ(fn_conv_py_variant_to_clr_variant(obj.get(), &arg), 0) << expression;
        EXPECT_EQ(take_error(), "TypeError: unknown variant type") << expression;
    }
}

TEST(ConvByRef, ListCarriesTheValue) {
    VariantArg in{-1, nullptr};
    PyParamByRef ref{nullptr, reinterpret_cast<PyArgConverter>(fn_conv_py_variant_to_clr_variant), &in};
    Ref empty = eval("[]");
    EXPECT_EQ(fn_conv_py_parbyref_to_clr_parbyref(empty.get(), &ref), 1);
    EXPECT_EQ(ref.list, empty.get());
    EXPECT_EQ(in.kind, -1); // left as the wrapper prepared it
    Ref with_none = eval("[None, 5]");
    EXPECT_EQ(fn_conv_py_parbyref_to_clr_parbyref(with_none.get(), &ref), 1);
    EXPECT_EQ(in.kind, -1);
    Ref two = eval("['v', 'w']");
    EXPECT_EQ(fn_conv_py_parbyref_to_clr_parbyref(two.get(), &ref), 1);
    EXPECT_EQ(in.kind, VariantStr);
    Ref refused = eval("[{1}]");
    EXPECT_EQ(fn_conv_py_parbyref_to_clr_parbyref(refused.get(), &ref), 0);
    EXPECT_EQ(take_error(), "TypeError: unknown variant type");
    for (auto [expression, name] : {std::pair{"(1,)", "tuple"}, std::pair{"type('L', (list,), {})()", "L"}}) {
        Ref obj = eval(expression);
        EXPECT_EQ(fn_conv_py_parbyref_to_clr_parbyref(obj.get(), &ref), 0);
        EXPECT_EQ(take_error(),
                  std::string("TypeError: argument should be empty list or list contains default value, "
                              "not '") +
                      name + "'");
    }
}

// An in-value whose own conversion empties the list (here by its type test) is held by the record for the
// call: the variant managed code reads points at it.
TEST(ConvByRef, InValueOutlivesTheListThatHeldIt) {
    exec("import decimal, weakref\n"
         "class Emptying:\n"
         "    sign, digits, exponent = 0, (1,), 0\n"
         "    @property\n"
         "    def __class__(self):\n"
         "        box.clear()\n"
         "        return decimal.DecimalTuple\n"
         "box = [Emptying()]\n"
         "watch = weakref.ref(box[0])");
    Ref box = eval("box");
    {
        VariantArg in{-1, nullptr};
        PyParamByRef ref{nullptr, reinterpret_cast<PyArgConverter>(fn_conv_py_variant_to_clr_variant), &in};
        ASSERT_EQ(fn_conv_py_parbyref_to_clr_parbyref(box.get(), &ref), 1);
        EXPECT_EQ(repr(box.get()), "[]");
        EXPECT_EQ(in.kind, VariantDecimalTuple);
        Ref alive = eval("watch()");
        EXPECT_EQ(alive.get(), in.value);
        uint32_t words[4] = {};
        EXPECT_EQ(fn_read_py_decimal_tuple(static_cast<PyObject*>(in.value), words), 1);
        EXPECT_EQ(words[0], 1u);
    }
    EXPECT_EQ(eval("watch()").get(), Py_None); // released with the record
}

TEST(ConvByRef, OutValueReplacesItemZeroOrIsAppended) {
    Ref two = eval("['v', 'w']");
    PyObject* value = PyFloat_FromDouble(4.5);
    EXPECT_EQ(fn_push_parbyref_outvalue(two.get(), value), 0);
    EXPECT_EQ(repr(two.get()), "[4.5, 'w']");
    EXPECT_EQ(Py_REFCNT(value), 1); // the list took the reference over
    Ref empty = eval("[]");
    value = PyUnicode_FromString("out");
    Py_INCREF(value); // to watch it
    EXPECT_EQ(fn_push_parbyref_outvalue(empty.get(), value), 0);
    EXPECT_EQ(repr(empty.get()), "['out']");
    EXPECT_EQ(Py_REFCNT(value), 2); // the list's and ours
    Py_DECREF(value);
    // An out slot that managed code left empty reads as None, never as a null item.
    EXPECT_EQ(fn_push_parbyref_outvalue(empty.get(), nullptr), 0);
    EXPECT_EQ(repr(empty.get()), "[None]");
}

TEST(ConvByRef, StackReleasesWhatWasNotHandedOn) {
    PyObject* kept = PyUnicode_FromString("kept");
    PyObject* dropped = PyUnicode_FromString("dropped");
    Py_INCREF(kept);
    Py_INCREF(dropped);
    {
        PyTrPyObjStack<2> stack;
        EXPECT_EQ(stack[0], nullptr);
        stack.get_buffer()[0] = kept;
        stack[1] = dropped;
        ++stack; // slot 0 handed on
    }
    EXPECT_EQ(Py_REFCNT(kept), 2);
    EXPECT_EQ(Py_REFCNT(dropped), 1);
    Py_DECREF(kept);
    Py_DECREF(kept);
    Py_DECREF(dropped);
}

TEST(ConvNullable, NoneLeavesNoValue) {
    int32_t target = 0;
    PyNullableArg arg{0, reinterpret_cast<PyArgConverter>(fn_conv_py_long_to_clr_int32), &target};
    EXPECT_EQ(fn_conv_py_nullable_to_clr_nullable(Py_None, &arg), 1);
    EXPECT_EQ(arg.has_value, 0);
    Ref bad = eval("'x'");
    EXPECT_EQ(fn_conv_py_nullable_to_clr_nullable(bad.get(), &arg), 0);
    EXPECT_EQ(take_error(), "TypeError: integer argument expected, got 'str'");
    EXPECT_EQ(arg.has_value, 0);
    Ref good = eval("7");
    EXPECT_EQ(fn_conv_py_nullable_to_clr_nullable(good.get(), &arg), 1);
    EXPECT_EQ(arg.has_value, 1);
    EXPECT_EQ(target, 7);
}

TEST(ConvInterim, ReleasesItsReference) {
    PyObject* obj = PyUnicode_FromString("interim");
    Py_INCREF(obj);
    {
        PyInterimArgBuilder builder;
        EXPECT_EQ(builder.value, nullptr);
        builder.owned = obj;
    }
    EXPECT_EQ(Py_REFCNT(obj), 1);
    Py_DECREF(obj);
}

namespace {

// Static types laid out as wrapper objects: one recognised by its deallocator, one by its host marker.
PyTypeObject reference_wrapper_type = [] {
    PyTypeObject t{PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "conv_tests.ReferenceWrapper";
    t.tp_basicsize = sizeof(PyClrObject);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_dealloc = wrapClrObject_tp_dealloc;
    return t;
}();

void plain_dealloc(PyObject* self) {
    Py_TYPE(self)->tp_free(self);
}

PyTypeObject marked_value_type = [] {
    PyTypeObject t{PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "conv_tests.MarkedValue";
    t.tp_basicsize = sizeof(PyClrObject);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_dealloc = plain_dealloc;
    return t;
}();

Ref new_wrapper(PyTypeObject* type, void* handle) {
    PyObject* obj = PyType_GenericAlloc(type, 0);
    reinterpret_cast<PyClrObject*>(obj)->handle = handle;
    return Ref(obj);
}

} // namespace

TEST(ConvVariant, WrapperObjectsHandOverTheirHandle) {
    ASSERT_EQ(PyType_Ready(&reference_wrapper_type), 0);
    ASSERT_EQ(PyType_Ready(&marked_value_type), 0);
    ASSERT_TRUE(fn_set_stc_type_host_markattr(&marked_value_type));
    int dummy = 0;
    for (auto [type, kind] :
         {std::pair{&reference_wrapper_type, VariantClrRef}, std::pair{&marked_value_type, VariantClrStc}}) {
        Ref obj = new_wrapper(type, &dummy);
        VariantArg arg{};
        ASSERT_EQ(fn_conv_py_variant_to_clr_variant(obj.get(), &arg), 1) << type->tp_name;
        EXPECT_EQ(arg.kind, kind);
        EXPECT_EQ(arg.value, &dummy);
        // A wrapper that holds no handle is no value at all.
        reinterpret_cast<PyClrObject*>(obj.get())->handle = nullptr;
        EXPECT_EQ(fn_conv_py_variant_to_clr_variant(obj.get(), &arg), 0);
        EXPECT_EQ(take_error(), "TypeError: unknown variant type");
    }
}
