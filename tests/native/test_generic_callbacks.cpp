// The typed callbacks and the generic parameter converters called directly with Python objects: what is
// handed over, what is refused, and who owns which reference afterwards.
#include "bridge/abi/generic_tables.h"
#include "bridge/builtins/interop_module.h"
#include "bridge/callbacks/collections.h"
#include "generic/units.h"

#include "tests/native/builtin_support.h"

using namespace builtin_test;
namespace tables = pexalo::abi::generic;

namespace {

using Converter = int (*)(PyObject*, VariantArg*);

// The entry at this index is an untyped pointer, and the cast is unchecked. Table has to be the
// layout that belongs to the index, or calls go through the wrong function pointers.
template <class Table> const Table& table(tables::GenericTable which) {
    return *reinterpret_cast<const Table*>(get_all_pygn_generic_callbacks()[which]);
}

TEST(GenericConverters, PythonObjects) {
    exec("def gen():\n    yield 1\n"
         "class MyList(list): pass\n");
    // The expected text is either the kind the converter stored or the error it raised. The kind
    // depends on the target as well as on the object: 'text' gives kind 2 as an iterable but kind
    // 3 as an IList, and for an array a list gives 2 where a tuple gives 3.
    struct Case {
        Converter convert;
        const char* expression;
        std::string expected;
    } cases[] = {
        {wrpPygn_conv_py_to_clr_iterable_CBE911FC, "None", "kind 0 null"},
        {wrpPygn_conv_py_to_clr_iterable_CBE911FC, "[1]", "kind 2"},
        {wrpPygn_conv_py_to_clr_iterable_CBE911FC, "(1,)", "kind 2"},
        {wrpPygn_conv_py_to_clr_iterable_CBE911FC, "{1: 2}", "kind 2"},
        {wrpPygn_conv_py_to_clr_iterable_3F5AD091, "gen()", "kind 2"},
        {wrpPygn_conv_py_to_clr_iterable_59B69C43, "'text'", "kind 2"},
        {wrpPygn_conv_py_to_clr_iterable_2A1D6ECF, "42", "can't build IEnumerable value from 'int'"},
        {wrpPygn_conv_py_to_clr_array_FCB07591, "[1.5]", "kind 2"},
        {wrpPygn_conv_py_to_clr_array_FCB07591, "MyList()", "kind 2"},
        {wrpPygn_conv_py_to_clr_array_1BA766B5, "(1.5,)", "kind 3"},
        {wrpPygn_conv_py_to_clr_array_F372CE9B, "gen()", "can't build Array value from 'generator'"},
        {wrpPygn_conv_py_to_clr_array_015C461F, "{1}", "can't build Array value from 'set'"},
        {wrpPygn_conv_py_to_clr_ilist_CBE911FC, "'text'", "kind 3"},
        {wrpPygn_conv_py_to_clr_ilist_CBE911FC, "gen()", "can't build IList value from 'generator'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.convert, c.expression), c.expected) << c.expression;
}

// A wrapper of a type of this module that declares the unit's type is taken by handle, with no readiness
// check and no managed call (none could be made here: this binary starts no runtime).
TEST(GenericConverters, DeclaredImplementationsPassByHandle) {
    PyRef module = PyRef::steal(wrpPygn_mlit_FFFFFFFF_generic_wrappers());
    ASSERT_TRUE(module);
    // An arbitrary address that is only compared. Nothing may dereference it, as there is no
    // object behind it.
    void* handle = reinterpret_cast<void*>(0x5eed);
    PyTypeObject* array = &wrpPygn_tyds_CBE911FC_ArrayWrapper;
    // Allocating through tp_alloc skips the type's constructor and initialiser, so the handle is
    // filled in by hand on the next line.
    PyRef obj = PyRef::steal(array->tp_alloc(array, 0));
    reinterpret_cast<PyClrObject*>(obj.get())->handle = handle;
    for (Converter convert : {wrpPygn_conv_py_to_clr_iterable_CBE911FC, wrpPygn_conv_py_to_clr_ilist_CBE911FC,
                              wrpPygn_conv_py_to_clr_array_CBE911FC}) {
        // Starting from kind -1 exposes a converter that reports success without filling in the
        // result.
        VariantArg out{-1, nullptr};
        EXPECT_EQ(convert(obj.get(), &out), 1);
        EXPECT_EQ(out.kind, VariantHandleRef);
        EXPECT_EQ(out.value, handle);
        EXPECT_FALSE(PyErr_Occurred());
    }
    reinterpret_cast<PyClrObject*>(obj.get())->handle = nullptr; // not a managed handle: never freed
}

// Reads through the double entry to show that the index leads to the functions for doubles. The
// status tells the outcomes apart: 0 is a value, -1 an item that doesn't convert, -2 an index out
// of range.
TEST(GenericCallbacks, TableOrder) {
    void*** all = get_all_pygn_generic_callbacks();
    auto double_list = table<tables::PyListTable<tables::DoubleForm>>(tables::PyList_Double);
    PyRef list = eval("[1.5, 2]");
    double value = 0;
    EXPECT_EQ(double_list.get_item(list.get(), 0, &value), 0);
    EXPECT_EQ(value, 1.5);
    // The second item is the int 2. The double form refuses it instead of widening it, so only
    // real floats pass.
    EXPECT_EQ(double_list.get_item(list.get(), 1, &value), -1);
    EXPECT_EQ(pending_text(), "numeric argument expected, got 'int'");
    EXPECT_EQ(double_list.get_item(list.get(), 2, &value), -2);
    EXPECT_TRUE(pending(PyExc_IndexError));
    EXPECT_EQ(double_list.get_item(list.get(), -1, &value), -2); // no counting from the end
    EXPECT_TRUE(pending(PyExc_IndexError));
    EXPECT_NE(all[tables::PySeq_String], nullptr);
}

// A list item whose conversion takes it out of its list (here its type test) stays alive for managed code,
// through the untyped and the typed list callbacks alike, until the next item is fetched.
TEST(GenericCallbacks, ListItemsOutliveTheirConversion) {
    // When an object's real type doesn't match, isinstance asks its __class__. The property
    // therefore runs in the middle of the type test, empties the list that owns the object, and
    // still answers DecimalTuple, so the conversion goes on with an object the list has let go.
    exec("import decimal, weakref\n"
         "class Leaving:\n"
         "    sign, digits, exponent = 0, (1,), 0\n"
         "    @property\n"
         "    def __class__(self):\n"
         "        box.clear()\n"
         "        return decimal.DecimalTuple\n");
    const auto& typed = table<tables::PyListTable<tables::ObjectForm>>(tables::PyList_Object);
    using GetItem = int32_t (*)(PyObject*, int32_t, VariantArg*);
    for (GetItem get_item : {GetItem(fn_clbk_olist_get_item), GetItem(typed.get_item)}) {
        // Each round needs a fresh list, since the conversion empties it. The weak reference
        // watches the item without keeping it alive.
        exec("box = [Leaving()]\nwatch = weakref.ref(box[0])");
        PyRef box = eval("box");
        VariantArg value{};
        ASSERT_EQ(get_item(box.get(), 0, &value), 0);
        // An empty list proves that the property ran, so the list's own reference to the item is
        // gone by now.
        EXPECT_EQ(PyList_GET_SIZE(box.get()), 0);
        EXPECT_EQ(value.kind, VariantDecimalTuple);
        // A live weak reference returns the object itself, and it has to be the very pointer
        // handed to managed code.
        EXPECT_EQ(eval("watch()").get(), value.value);
        PyRef next = eval("['next']");
        ASSERT_EQ(get_item(next.get(), 0, &value), 0);
        EXPECT_EQ(eval("watch()").get(), Py_None); // let go once the next item is fetched
    }
}

// Follows one list through its changes. It starts with four items, grows to five with 'e', and
// after the removal of 'a' reads [None, 'c', 'd', 'e'], which the later indexes rely on.
TEST(GenericCallbacks, StringList) {
    const auto& t = table<tables::PyStringListTable>(tables::PyList_String);
    PyRef list = eval("['a', None, 'c', 'd']");
    PyStringArg view{};
    EXPECT_EQ(t.get_item(list.get(), 1, &view), 0);
    EXPECT_EQ(view.length, -1); // None is the null string

    EXPECT_EQ(t.add(list.get(), give(eval("'e'"))), 0);
    EXPECT_EQ(PyList_GET_SIZE(list.get()), 5);

    // An absent string is reported as 0 with no exception pending, unlike Python's own
    // list.remove, which raises ValueError.
    EXPECT_EQ(t.remove(list.get(), give(eval("'absent'"))), 0);
    EXPECT_FALSE(PyErr_Occurred());
    EXPECT_EQ(t.remove(list.get(), give(eval("'a'"))), 1);
    EXPECT_EQ(PyList_GET_SIZE(list.get()), 4);

    PyRef item = eval("'x' * 40");
    Py_ssize_t before = Py_REFCNT(item.get());
    // Four items are left, so index 4 is one past the end. The reference count has to be back at
    // its earlier value after the failure: a higher one would be a leak, a lower one a release too
    // many.
    EXPECT_EQ(t.set_item(list.get(), 4, give(item)), -2);
    EXPECT_TRUE(pending(PyExc_IndexError));
    EXPECT_EQ(Py_REFCNT(item.get()), before);

    EXPECT_EQ(t.contains(list.get(), give(eval("'c'"))), 1);
    EXPECT_EQ(t.index_of(list.get(), give(eval("'d'"))), 2);
    // Not found is -1 with no exception pending, which keeps it distinct from a failed call.
    EXPECT_EQ(t.index_of(list.get(), give(eval("'q'"))), -1);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST(GenericCallbacks, SequencesHandTheirItemsOver) {
    const auto& t = table<tables::PyStringSeqTable>(tables::PySeq_String);
    PyRef tuple = eval("('a' * 30, 'b')");
    // A borrowed reference: the tuple keeps the string alive, so the count taken next changes only
    // through the callback.
    PyObject* first = PyTuple_GET_ITEM(tuple.get(), 0);
    Py_ssize_t before = Py_REFCNT(first);
    PyObject* item = nullptr;
    PyStringArg view{};
    EXPECT_EQ(t.get_item(tuple.get(), 0, &item, &view), 0);
    EXPECT_EQ(item, first);
    EXPECT_EQ(view.length, 30);
    EXPECT_EQ(Py_REFCNT(first), before + 1); // until managed code drops it
    // The test stands in for managed code here and drops the reference it was given.
    Py_DECREF(item);

    // A null item together with a pending exception means that the caller failed to make the item.
    // The callback has to return -2 and leave that exception as it is, not search for null or
    // replace the error.
    PyErr_SetString(PyExc_TypeError, "managed conversion failed");
    EXPECT_EQ(t.index_of(tuple.get(), nullptr), -2);
    EXPECT_EQ(pending_text(), "managed conversion failed");

    EXPECT_EQ(t.get_item(tuple.get(), 5, &item, &view), -2);
    EXPECT_TRUE(pending(PyExc_IndexError));
}

// A step returns 0 with an item, 1 at the end with no exception pending, and 2 when the item does
// not convert. With 0 the caller also receives a reference to the item, which it has to drop.
TEST(GenericCallbacks, IteratorSteps) {
    exec("import pexalo.graphix as graphix\n");
    // This binary's own copy of the graphix converters, which the import links.
    ASSERT_EQ(wrpPyl_ciap_AA8C5C8B_svg(), 0);
    const auto& t = table<tables::PyIterTable<tables::PointFForm>>(tables::PyIter_PointF);
    PyRef iterator = eval("iter([graphix.PointF(1.0, 2.0)])");
    PyObject* item = nullptr;
    ShlPointFObject point{};
    ASSERT_EQ(t.next(iterator.get(), &item, &point), 0);
    EXPECT_EQ(point.x, 1.0f);
    EXPECT_EQ(point.y, 2.0f);
    Py_DECREF(item);
    EXPECT_EQ(t.next(iterator.get(), &item, &point), 1);
    EXPECT_FALSE(PyErr_Occurred());

    PyRef bad = eval("iter([3])");
    // The int 3 is no PointF, so the step fails with an error text instead of ending the
    // iteration.
    EXPECT_EQ(t.next(bad.get(), &item, &point), 2);
    EXPECT_NE(pending_text(), "");
}

} // namespace
