// The callbacks through which managed code reads and edits Python lists, sequences and iterables.
#include "bridge/callbacks/collections.h"

#include "tests/native/builtin_support.h"

using namespace builtin_test;

namespace {

TEST(ListCallbacks, ItemsByIndex) {
    PyRef list = eval("['a', 'b', 'c']");
    VariantArg value{};
    EXPECT_EQ(fn_clbk_olist_get_item(list.get(), 1, &value), 0);
    EXPECT_EQ(value.kind, VariantStr);
    // Compares addresses: managed code gets the list's own element, not a copy.
    EXPECT_EQ(value.value, PyList_GET_ITEM(list.get(), 1));
    EXPECT_EQ(fn_clbk_olist_get_item(list.get(), -1, &value), -2); // no counting from the end
    EXPECT_TRUE(pending(PyExc_IndexError));

    PyRef item = eval("object()");
    Py_ssize_t before = Py_REFCNT(item.get());
    // Index 3 is one past the end of three items; setting there is refused and does not append.
    EXPECT_EQ(fn_clbk_olist_set_item(list.get(), 3, give(item)), -2);
    EXPECT_TRUE(pending(PyExc_IndexError));
    EXPECT_EQ(Py_REFCNT(item.get()), before); // consumed exactly once
    // `give` makes an extra reference for the callback to consume, so `item` itself still owns one
    // and its count can be read afterwards.
    EXPECT_EQ(fn_clbk_olist_set_item(list.get(), 0, give(item)), 0);
    EXPECT_EQ(PyList_GET_ITEM(list.get(), 0), item.get());
    EXPECT_EQ(Py_REFCNT(item.get()), before + 1); // the list holds it now
}

TEST(ListCallbacks, AddInsertRemove) {
    PyRef list = eval("[]");
    PyRef x = eval("'x'");
    // The answer is the length after the addition, not the index of the new item.
    EXPECT_EQ(fn_clbk_olist_add(list.get(), give(x)), 1);
    EXPECT_EQ(fn_clbk_olist_add(list.get(), give(x)), 2);
    // Positions are clamped as in Python's `insert`: 100 appends, and -1 on ['x', 'x', 'end'] puts
    // the item at index 2, before the last one.
    EXPECT_EQ(fn_clbk_olist_insert(list.get(), 100, give(eval("'end'"))), 0);
    EXPECT_EQ(fn_clbk_olist_insert(list.get(), -1, give(eval("'before end'"))), 0);
    EXPECT_TRUE(PyObject_RichCompareBool(list.get(), eval("['x', 'x', 'before end', 'end']").get(), Py_EQ));

    PyRef missing = eval("'missing'");
    // Removing an absent item is an error, while the two searches below answer 0 and -1 and must
    // leave nothing pending.
    EXPECT_EQ(fn_clbk_olist_remove(list.get(), give(missing)), -1);
    EXPECT_TRUE(pending(PyExc_ValueError));
    EXPECT_EQ(fn_clbk_olist_contains(list.get(), give(missing)), 0);
    EXPECT_EQ(fn_clbk_olist_index_of(list.get(), give(missing)), -1);
    EXPECT_FALSE(PyErr_Occurred());
    EXPECT_EQ(fn_clbk_olist_contains(list.get(), give(eval("'end'"))), 1);
    EXPECT_EQ(fn_clbk_olist_index_of(list.get(), give(eval("'end'"))), 3);
    // Only the first of the two equal items goes, which leaves ['x', 'before end', 'end'].
    EXPECT_EQ(fn_clbk_olist_remove(list.get(), give(x)), 0);

    EXPECT_EQ(fn_clbk_ucol_remove_at(list.get(), -1), 0); // "pop" counts from the end
    EXPECT_EQ(fn_clbk_ucol_remove_at(list.get(), 5), -2);
    EXPECT_TRUE(pending(PyExc_IndexError));
    // 'end' was popped and the refused index 5 changed nothing, so 'x' and 'before end' remain.
    EXPECT_EQ(fn_clbk_ucol_list_length(list.get()), 2);
    EXPECT_EQ(fn_clbk_ucol_clear(list.get()), 0);
    EXPECT_EQ(fn_clbk_ucol_list_longlength(list.get()), 0);
    EXPECT_EQ(fn_clbk_ucol_list_length(eval("(1,)").get()), -1); // no list
    EXPECT_TRUE(PyErr_Occurred());
    PyErr_Clear();
}

TEST(ListCallbacks, IndexOfAnswersOnlyIndicesOfThirtyTwoBits) {
    // What a list subclass's `index` answers is checked on both sides: a wider value cut to 32 bits would
    // name an element that it never found.
    exec("class Answers(list):\n"
         "    def __init__(self, answer): self.answer = answer\n"
         "    def index(self, item): return self.answer\n");
    // The rows sit on both sides of each limit. Cut to 32 bits, 2**40 would become 0 and name the
    // first element, and -2**31 - 1 would become 2147483647. An empty `error` means that nothing
    // may be pending.
    struct Case {
        const char* answer;
        int32_t result;
        const char* error;
    } cases[] = {
        {"7", 7, ""},
        {"2**31 - 1", INT32_MAX, ""},
        {"2**31", -2, "the index (2147483648) is out of the INT32 range"},
        {"2**40", -2, "the index (1099511627776) is out of the INT32 range"},
        {"-2**31 - 1", -2, "the index (-2147483649) is out of the INT32 range"},
        {"-2**40", -2, "the index (-1099511627776) is out of the INT32 range"},
        {"'x'", -2, "argument should be integer or None, not 'str'"},
    };
    for (const Case& c : cases) {
        // The answer's text is pasted in as Python source, so a row can also hold something that
        // is no integer, such as 'x'.
        PyRef list = eval(std::string("Answers(") + c.answer + ")");
        EXPECT_EQ(fn_clbk_olist_index_of(list.get(), give(eval("'a'"))), c.result) << c.answer;
        // Reading the text also clears the error, which keeps it from reaching the next row.
        EXPECT_EQ(pending_text(), c.error) << c.answer;
    }
}

TEST(ListCallbacks, FastListsAndWrapping) {
    // A dummy address that is never followed. It only has to differ from whatever the call writes.
    PyObject* list = reinterpret_cast<PyObject*>(1);
    // An empty list has no slots to point to, so null is returned on success too; `list` is what
    // tells success from failure.
    EXPECT_EQ(fn_clbk_ucol_create_fast_list(0, &list), nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(PyList_GET_SIZE(list), 0);
    Py_DECREF(list);
    // The pointer leads to the list's own slots, so the writes below show up in `list` at once. It
    // holds only while the list lives and is not resized.
    PyObject** items = fn_clbk_ucol_create_fast_list(2, &list);
    ASSERT_NE(items, nullptr);
    // Whatever reaches the list before managed code has set a slot finds None there.
    EXPECT_TRUE(PyObject_RichCompareBool(list, eval("[None, None]").get(), Py_EQ));
    // The new integer is handed over to the slot, so it is not released here.
    fn_clbk_olist_set_fast_item(items, 0, PyLong_FromLong(1));
    EXPECT_TRUE(PyObject_RichCompareBool(list, eval("[1, None]").get(), Py_EQ));
    fn_clbk_olist_set_fast_item(items, 1, PyLong_FromLong(2));
    EXPECT_TRUE(PyObject_RichCompareBool(list, eval("[1, 2]").get(), Py_EQ));
    Py_DECREF(list);
    EXPECT_EQ(fn_clbk_ucol_create_fast_longlist(-1, &list), nullptr);
    // `list` still held the address of the list released above, so null shows that the failing
    // call wrote to it.
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(PyErr_Occurred());
    PyErr_Clear();
}

TEST(SequenceCallbacks, Items) {
    PyRef tuple = eval("('a', 'b', 'c')");
    VariantArg value{};
    // -1 plus the length 3 gives index 2. The list callback above refuses the same index.
    EXPECT_EQ(fn_clbk_oseq_get_item(tuple.get(), -1, &value), 0); // counts once from the end
    EXPECT_EQ(value.value, PyTuple_GET_ITEM(tuple.get(), 2));
    EXPECT_EQ(fn_clbk_oseq_get_item(tuple.get(), 3, &value), -2);
    EXPECT_TRUE(pending(PyExc_IndexError));
}

TEST(SequenceCallbacks, FreshItemsLiveUntilTheNextFetch) {
    // A plain float cannot be weakly referenced, but an instance of a subclass can. `made`
    // therefore records each item without keeping it alive.
    exec("import weakref\n"
         "class F(float): pass\n"
         "class Fresh:\n"
         "    def __len__(self): return 3\n"
         "    def __getitem__(self, i):\n"
         "        if i >= 3: raise IndexError(i)\n"
         "        f = F(i); made.append(weakref.ref(f)); return f\n"
         "made = []\n");
    PyRef fresh = eval("Fresh()");
    VariantArg value{};
    ASSERT_EQ(fn_clbk_oseq_get_item(fresh.get(), 0, &value), 0);
    // The subclass F still counts as a float.
    EXPECT_EQ(value.kind, VariantFloat);
    // Has to be checked before the second fetch, which releases this item. The strong reference
    // made by calling the weak one ends with the expression.
    EXPECT_EQ(eval("made[0]() is not None").get(), Py_True); // alive for managed code to read
    ASSERT_EQ(fn_clbk_oseq_get_item(fresh.get(), 1, &value), 0);
    EXPECT_EQ(eval("made[0]() is None").get(), Py_True); // released once the next is fetched: no leak
    EXPECT_EQ(eval("made[1]() is not None").get(), Py_True);
}

TEST(SequenceCallbacks, SearchAndItsFailures) {
    PyRef pair = eval("('first', 'second')");
    EXPECT_EQ(fn_clbk_oseq_index_of(pair.get(), give(eval("'sec' + 'ond'"))), 1);
    EXPECT_EQ(fn_clbk_oseq_contains(pair.get(), give(eval("'first'"))), 1);
    EXPECT_EQ(fn_clbk_oseq_contains(pair.get(), give(eval("'third'"))), 0);
    // An empty sequence is a plain "not found", with no error.
    EXPECT_EQ(fn_clbk_oseq_index_of(eval("()").get(), give(eval("1"))), -1);
    EXPECT_FALSE(PyErr_Occurred());

    // `NoLength.__getitem__` answers for every index, so a search that walked the items without
    // asking for the length would find no end.
    exec("class Bad:\n"
         "    def __eq__(self, other): raise ArithmeticError('no comparing')\n"
         "class NoLength:\n"
         "    def __len__(self): raise LookupError('no length')\n"
         "    def __getitem__(self, i): return i\n");
    // `object()` has no answer of its own to a comparison with Bad, so `Bad.__eq__` is reached
    // whichever side is asked first.
    PyRef bad = eval("(Bad(), Bad())");
    PyRef probe = eval("object()");
    Py_ssize_t before = Py_REFCNT(probe.get());
    EXPECT_EQ(fn_clbk_oseq_contains(bad.get(), give(probe)), -1);
    EXPECT_TRUE(pending(PyExc_ArithmeticError));
    // Failure is -2 here because -1 already means "not found"; `contains` can use -1, as its
    // answers are 0 and 1.
    EXPECT_EQ(fn_clbk_oseq_index_of(bad.get(), give(probe)), -2);
    EXPECT_TRUE(pending(PyExc_ArithmeticError));
    // A length that cannot be taken is an error, not "not found".
    PyRef no_length = eval("NoLength()");
    EXPECT_EQ(fn_clbk_oseq_contains(no_length.get(), give(probe)), -1);
    EXPECT_TRUE(pending(PyExc_LookupError));
    EXPECT_EQ(fn_clbk_oseq_index_of(no_length.get(), give(probe)), -2);
    EXPECT_TRUE(pending(PyExc_LookupError));
    EXPECT_EQ(Py_REFCNT(probe.get()), before); // every given item consumed once
}

TEST(IterableCallbacks, Enumerators) {
    // The temporary list is released at the end of this statement; the iterator keeps it alive
    // through its own reference.
    PyObject* it = fn_clbk_ucol_get_enumerator(eval("[1, 2]").get());
    ASSERT_NE(it, nullptr);
    EXPECT_STREQ(Py_TYPE(it)->tp_name, "list_iterator");
    PyObject* item = nullptr;
    VariantArg value{};
    // Answers 0 with an item, 1 at the end and 2 when the iterator raised. The caller owns each
    // item and releases it after reading the value.
    EXPECT_EQ(fn_clbk_iter_next(it, &item, &value), 0);
    EXPECT_EQ(value.kind, VariantInt);
    Py_DECREF(item);
    EXPECT_EQ(fn_clbk_iter_next(it, &item, &value), 0);
    Py_DECREF(item);
    EXPECT_EQ(fn_clbk_iter_next(it, &item, &value), 1);
    // The normal end must not leave a StopIteration pending.
    EXPECT_FALSE(PyErr_Occurred());
    Py_DECREF(it);

    EXPECT_EQ(fn_clbk_ucol_get_enumerator(eval("42").get()), nullptr);
    EXPECT_TRUE(pending(PyExc_TypeError));
    exec("class NotAnIterator:\n    def __iter__(self): return 5\n");
    EXPECT_EQ(fn_clbk_ucol_get_enumerator(eval("NotAnIterator()").get()), nullptr);
    // The text names the class whose `__iter__` misbehaved; Python's own message would name the
    // type it returned, 'int'.
    EXPECT_EQ(pending_text(), "No iterator in 'NotAnIterator'");

    exec("def failing():\n    yield 1\n    raise KeyError('k')\n");
    PyRef gen = eval("failing()");
    // A generator is its own iterator, so it can be passed without asking for an enumerator first.
    EXPECT_EQ(fn_clbk_iter_next(gen.get(), &item, &value), 0);
    Py_DECREF(item);
    // An exception after a good item must not look like the end of the items.
    EXPECT_EQ(fn_clbk_iter_next(gen.get(), &item, &value), 2);
    EXPECT_TRUE(pending(PyExc_KeyError));
}

TEST(StringCallbacks, Utf16Units) {
    struct Case {
        const char* expression;
        // The emoji is one character in Python but a surrogate pair in UTF-16, so a count of 2 is
        // expected.
        std::u16string units;
    } cases[] = {{"''", u""}, {"'ab'", u"ab"}, {"'\\U0001F600'", u"\U0001F600"}};
    for (const Case& c : cases) {
        PyObject* owner = nullptr;
        // Starts at -1, so the empty string passes only if the call really writes 0.
        int32_t count = -1;
        const char16_t* units = nullptr;
        // The string from `eval` is released at the end of this statement, so `owner` has to keep
        // the units readable until it is released below. Success is 1 here, unlike the callbacks
        // that answer 0.
        ASSERT_EQ(fn_clbk_ucol_get_unicode_bytes(eval(c.expression).get(), &owner, &count, &units), 1);
        EXPECT_EQ(std::u16string(units, static_cast<std::size_t>(count)), c.units) << c.expression;
        Py_DECREF(owner);
    }
    PyObject* owner = nullptr;
    int32_t count = 0;
    const char16_t* units = nullptr;
    EXPECT_EQ(fn_clbk_ucol_get_unicode_bytes(eval("5").get(), &owner, &count, &units), 0);
    EXPECT_EQ(pending_text(), "can't build Char from 'int'");
}

} // namespace
