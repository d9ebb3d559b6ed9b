"""Collection surfaces borrowed whole: the header collections take the builtin collection's, the handler
collection the generic list of handlers'. They carry no collection code of their own, so the tests look at
where the functions stand and that they act on the managed collection behind the object."""
import unittest

import _pexalo_testctl as testctl
import pexalo.svg

from collection_controls import make

net = pexalo.svg.net
BUILTINS = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"]


def own_names(cls):
    return [k for k in cls.__dict__ if not k.startswith("__") and k not in
            ("_additional_interfaces", "_implicit_interfaces", "_pexalo_clr_host", "_pexalo_clr_castable_obj")]


class HeaderCollectionTest(unittest.TestCase):
    def test_tables_hold_the_collection_surface_first(self):
        self.assertEqual(own_names(net.ContentHeaders), ["contains", "count", "copy"] + BUILTINS +
                         ["length", "content_type"])
        self.assertEqual(own_names(net.RequestHeaders), ["contains", "count", "copy"] + BUILTINS + ["length"])

    def test_the_surface_acts_on_the_managed_collection(self):
        for cls in (net.ContentHeaders, net.RequestHeaders, net.ResponseHeaders):
            with self.subTest(type=cls.__name__):
                headers = make("array_list", ["a", "b", "b"], cls)
                self.assertEqual((len(headers), headers.length), (3, 3))
                self.assertTrue("b" in headers and headers.contains("a"))
                self.assertNotIn("c", headers)
                self.assertEqual(headers.count("b"), 2)
                self.assertEqual(headers.copy(), ["a", "b", "b"])
                self.assertEqual(headers + ["c"], ["a", "b", "b", "c"])
                self.assertEqual((headers * 0, headers * 2), ([], ["a", "b", "b"] * 2))
                self.assertEqual(list(headers), ["a", "b", "b"])
                with self.assertRaises(TypeError):
                    headers[0]

    def test_in_place_concatenation_falls_back_to_a_new_list(self):
        headers = make("array_list", ["a"], net.RequestHeaders)
        result = headers
        result += ["b"]
        self.assertEqual(result, ["a", "b"])
        self.assertEqual(len(headers), 1)


class HandlerCollectionTest(unittest.TestCase):
    def test_tables_hold_the_whole_list_surface(self):
        cls = net.MessageHandlerCollection
        self.assertEqual(own_names(cls), ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy",
                                          "append", "remove", "clear", "contains"] + BUILTINS + ["length"])
        for slot in ("__len__", "__getitem__", "__setitem__", "__delitem__", "__contains__", "__add__", "__mul__",
                     "__iadd__", "__imul__", "__iter__"):
            self.assertIn(slot, cls.__dict__, slot)

    def test_the_surface_acts_on_the_managed_list(self):
        # the test factory makes lists of null handlers only, which is enough to see the managed list change
        handlers = testctl.make("generic.list.MessageHandler", "None,None", net.MessageHandlerCollection)
        self.assertEqual((len(handlers), handlers.length, handlers[-1], handlers[0:1]), (2, 2, None, [None]))
        handlers.append(None)
        handlers += [None]
        self.assertEqual((len(handlers), handlers.count(None), handlers.contains(None)), (4, 4, True))
        self.assertIsNone(handlers.pop())
        del handlers[0]
        self.assertEqual(handlers.copy(), [None, None])
        with self.assertRaisesRegex(TypeError, "can't build MessageHandler value from 'str'"):
            handlers.append("x")
        with self.assertRaisesRegex(ValueError, "custom sorting key is not supported"):
            handlers.sort(key=len)
        handlers.clear()
        self.assertEqual(list(handlers), [])
        with self.assertRaisesRegex(IndexError, "pop from empty list"):
            handlers.pop()


if __name__ == "__main__":
    unittest.main()
