"""Style sheets of style elements: rules, media lists and parent links, and edits that show in the saved
document."""
import os
import random
import tempfile
import unittest

import _pexalo_testctl as testctl
from disposal import check_refused_once_disposed
from pexalo.svg import SVGDocument, SVGStyleElement
from pexalo.svg.dom import CharacterData, ProcessingInstruction
from pexalo.svg.dom.mutations import MutationObserver, MutationObserverInit
from pexalo.svg.dom.xpath import XPathResultType
from pexalo.svg.dom.css import (ICSSImportRule, ICSSKeyframeRule, ICSSKeyframesRule, ICSSMediaRule, ICSSPageRule,
                                ICSSStyleRule, ICSSStyleSheet, IViewCSS)

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "css")
SVG = '<svg xmlns="http://www.w3.org/2000/svg"><style>%s</style><rect id="r"/></svg>'


def sheet_of(text):
    doc = SVGDocument(SVG % text, "x")
    return doc, doc.style_sheets[0]


def style_text(doc):
    return doc.query_selector("style").text_content


def written(sheet):
    # What a sheet writes into its element: its rules' texts, one a line, those of @media and @keyframes
    # made here from their heads and rules.
    def text(rule):
        if rule.type not in (4, 7):
            return rule.css_text
        head = "@media " + rule.media.media_text if rule.type == 4 else "@keyframes " + rule.name
        inner = ["  " + text(r).replace("\n", "\n  ") for r in rule.css_rules]
        return head + (" {\n" + "\n".join(inner) + "\n}" if inner else " { }")
    return "\n".join(text(rule) for rule in sheet.css_rules)


def child_list_observer(node):
    obs = testctl.make("mutation_observer", "", MutationObserver)
    init = MutationObserverInit()
    init.child_list = True
    init.subtree = True
    obs.observe(node, init)
    return obs


class SheetTest(unittest.TestCase):
    def test_rules_of_every_kind(self):
        doc, sheet = sheet_of(
            '@charset "utf-8"; @import url(x.css) print; @namespace s url(http://www.w3.org/2000/svg);'
            " rect, s|g { fill: red } @media screen and (color), print { g { x: 1 } }"
            " @font-face { font-family: F } @page :first { margin: 1in } @keyframes k { from { a: 1 } 50% { a: 2 } }"
            " @supports (x: y) { a { b: c } } @counter-style c { system: cyclic; symbols: a b; suffix: ' ' }"
            " @whatever stuff { kept [ ] } bad]selector { x: y } g {")
        rules = sheet.css_rules
        self.assertEqual([r.type for r in rules], [2, 3, 10, 1, 4, 5, 6, 7, 12, 11, 0, 1])
        self.assertEqual(rules[3].selector_text, "rect, s|g")
        self.assertEqual(rules[3].style.get_property_value("fill"), "red")
        media = rules[4]
        self.assertIsInstance(media, ICSSMediaRule)
        self.assertEqual(list(media.media), ["screen and (color)", "print"])
        self.assertEqual(media.css_rules[0].parent_rule, media)
        self.assertEqual(media.css_rules[0].parent_style_sheet, sheet)
        self.assertEqual(rules[0].encoding, "utf-8")
        self.assertEqual((rules[1].href, rules[1].media.media_text, rules[1].style_sheet), ("x.css", "print", None))
        self.assertEqual(rules[5].style.get_property_value("font-family"), "F")
        self.assertEqual((rules[6].selector_text, rules[6].style.get_property_value("margin")), (":first", "1in"))
        keyframes = rules[7]
        self.assertEqual((keyframes.name, keyframes.css_rules.length), ("k", 2))
        self.assertEqual(keyframes.find_rule("50%").style.get_property_value("a"), "2")
        self.assertIsNone(keyframes.find_rule("to"))
        counter = rules[9]
        self.assertEqual((counter.name, counter.counter_type, counter.glyphs, counter.suffix),
                         ("c", "cyclic", "a b", '" "'))
        self.assertEqual(rules[10].css_text, "@whatever stuff { kept [ ] }")
        self.assertEqual(rules[11].css_text, "g { }")  # the unclosed block ends with the sheet
        self.assertEqual(sheet.owner_node, doc.query_selector("style"))
        self.assertEqual((sheet.type, sheet.href, sheet.parent_style_sheet), ("text/css", None, None))

    def test_rules_are_written_as_cssom_writes_them(self):
        cases = [
            ("a>b~c+d  e,f   g{}", "a > b ~ c + d e, f g { }"),
            (":is(a>b,c) :has(>x),s|g{}", ":is(a > b, c) :has(> x), s|g { }"),
            # names, strings and an+b in their canonical forms
            ("[x=y i], [ x ~= 'a\"b' S], [x=\"\\41\"], a:HOVER, A::BEFORE, a:after, :NOT(.B) {}",
             '[x="y" i], [x~="a\\"b" s], [x="A"], a:hover, A::before, a::after, :not(.B) { }'),
            (":Nth-Child( 2N + 1 ), :nth-child(even), :nth-child(0n+5), :nth-child(-n+3 of .a), "
             ":nth-of-type(2n-0) {}",
             ":nth-child(2n+1), :nth-child(2n), :nth-child(5), :nth-child(-n+3 of .a), :nth-of-type(2n) { }"),
            ("a\\62 c, .\\31 a, #\\30, *.a, *|*.b, s|*, [s|x], |a, :has(+ b, c) {}",
             "abc, .\\31 a, #\\30 , .a, *|*.b, s|*, [s|x], |a, :has(+ b, c) { }"),
            ("@media screen and (min-width:100px),print and (COLOR){a{}}",
             "@media screen and (min-width: 100px), print and (color) {\n  a { }\n}"),
            # feature values as property values are written
            ("@media (min-width: 1.50PX) and (max-width:1E3px), (aspect-ratio: 16 / 9.0), (width >= +.5em) {a{}}",
             "@media (min-width: 1.5px) and (max-width: 1000px), (aspect-ratio: 16 / 9), (width >= 0.5em) "
             "{\n  a { }\n}"),
            # a query that does not follow the grammar is kept as "not all"
            ("@media screen and, only, (width > 1px > 2px), print {a{}}",
             "@media not all, not all, not all, print {\n  a { }\n}"),
            ('@namespace s "http://e/";', '@namespace s url("http://e/");'),
            ("@namespace url(urn:d);", '@namespace url("urn:d");'),
            ('@page :first { margin: 1in; @top-left { content: "x" } @bottom-right-corner {} }',
             '@page :first { margin: 1in; @top-left { content: "x"; } @bottom-right-corner { } }'),
            ("@keyframes k { from { color: red !important; top: 1px } to { left: 2px !important } }",
             "@keyframes k {\n  0% { top: 1px; }\n  100% { }\n}"),
        ]
        for text, written in cases:
            with self.subTest(text=text):
                _, sheet = sheet_of(("@namespace s url(urn:s); " if "s|" in text else "") + text)
                self.assertEqual(sheet.css_rules[sheet.css_rules.length - 1].css_text, written)

    def test_page_selectors_are_read_and_set_as_page_selector_lists(self):
        _, sheet = sheet_of("@page :FIRST { } @page foo bar { } @page a:left, :right:first { } @page x : left { } "
                            "@page :nope { } @page { }")
        rules = sheet.css_rules
        self.assertEqual([rules[i].css_text for i in range(rules.length)],
                         ["@page :first { }", "@page a:left, :right:first { }", "@page { }"])
        page = ICSSPageRule._cast_to(rules[0]).value
        for text, now in [(":left", ":left"), ("foo bar", ":left"), ("Name:RIGHT", "Name:right"), (",", "Name:right"),
                          (":left,", "Name:right"), (":left :right", "Name:right"), ("x, :blank", "x, :blank"),
                          ("", "")]:
            with self.subTest(text=text):
                page.selector_text = text
                self.assertEqual(page.selector_text, now)

    def test_margin_rules_belong_to_page_rules_alone(self):
        # Outside @page a margin rule is an unknown rule kept as text, whether read or inserted; inside, one without
        # a block is dropped.
        _, sheet = sheet_of("@top-left { color: red } @media print { @bottom-center { a: b } } "
                            "@page { @top-right; @TOP-LEFT { c: d } }")
        rules = sheet.css_rules
        sheet.insert_rule("@top-right { e: f }", 0)
        self.assertEqual([r.type for r in rules], [0, 0, 4, 6])
        self.assertEqual([rules[0].css_text, rules[1].css_text], ["@top-right { e: f }", "@top-left { color: red }"])
        self.assertEqual([(r.type, r.css_text) for r in rules[2].css_rules], [(0, "@bottom-center { a: b }")])
        self.assertEqual(rules[3].css_text, "@page { @top-left { c: d; } }")

    def test_media_lists_keep_one_query_per_item(self):
        _, sheet = sheet_of("@media SCREEN AND (COLOR), a b c, (foo: bar), , print { a {} }")
        media = sheet.css_rules[0].media
        self.assertEqual(media.media_text, "screen and (color), not all, (foo: bar), not all, print")  # no query
        edits = [  # (edit, the list after it)
            (lambda: media.append_medium("TV"), "screen and (color), not all, (foo: bar), not all, print, tv"),
            (lambda: media.append_medium("tv"), "screen and (color), not all, (foo: bar), not all, print, tv"),
            (lambda: media.append_medium("x, y"), "screen and (color), not all, (foo: bar), not all, print, tv"),  # two
            (lambda: media.append_medium(""), "screen and (color), not all, (foo: bar), not all, print, tv"),  # none
            (lambda: media.append_medium("and"), "screen and (color), not all, (foo: bar), not all, print, tv"),
            (lambda: media.delete_medium("x y z"), "screen and (color), (foo: bar), print, tv"),
            (lambda: media.delete_medium(""), "screen and (color), (foo: bar), print, tv"),
            (lambda: media.delete_medium("tv, print"), "screen and (color), (foo: bar), print, tv"),
            (lambda: media.delete_medium("PRINT"), "screen and (color), (foo: bar), tv"),
        ]
        for i, (edit, after) in enumerate(edits):
            with self.subTest(edit=i):
                edit()
                self.assertEqual(media.media_text, after)
        with self.assertRaisesRegex(RuntimeError, "NotFoundError: The medium 'print' is not in the list."):
            media.delete_medium("print")

    def test_a_page_rule_written_back_keeps_its_margin_rules(self):
        doc, sheet = sheet_of('@page :first { margin: 1in; @top-left { content: "x" } }')
        page = ICSSPageRule._cast_to(sheet.css_rules[0]).value
        page.style.set_property("color", "red")
        self.assertEqual(style_text(doc), '@page :first { margin: 1in; color: red; @top-left { content: "x"; } }')
        page.selector_text = ":left"
        self.assertEqual(doc.style_sheets[0].css_rules[0].css_text,
                         '@page :left { margin: 1in; color: red; @top-left { content: "x"; } }')

    def test_a_keyframes_name_is_the_name_its_head_writes(self):
        _, sheet = sheet_of('@keyframes "x y" { } @keyframes \\31 a { } @keyframes k { }')
        rules = [ICSSKeyframesRule._cast_to(sheet.css_rules[i]).value for i in range(3)]
        self.assertEqual([(r.name, r.css_text) for r in rules],
                         [("x y", '@keyframes "x y" { }'), ("1a", "@keyframes \\31 a { }"), ("k", "@keyframes k { }")])

    def test_a_keyframe_ignores_important_declarations(self):
        doc, sheet = sheet_of("@keyframes k { from { top: 1px } }")
        frame = ICSSKeyframesRule._cast_to(sheet.css_rules[0]).value.css_rules[0]
        style = ICSSKeyframeRule._cast_to(frame).value.style
        style.set_property("top", "2px", "important")
        style.set_property("left", "3px", "important")
        self.assertEqual(style.css_text, "top: 1px;")
        style.css_text = "top: 4px !important; left: 5px"
        self.assertEqual(style.css_text, "left: 5px;")
        self.assertIn("0% { left: 5px; }", style_text(doc))

    def test_keyframe_selectors_are_from_to_and_percentages_by_position(self):
        text = "@keyframes k { from { a: 1 } 50%, TO { a: 2 } q { a: 3 } 150% { a: 4 } -1% { a: 5 } 25% 30% { a: 6 } }"
        doc, sheet = sheet_of(text)
        keyframes = ICSSKeyframesRule._cast_to(sheet.css_rules[0]).value
        self.assertEqual([ICSSKeyframeRule._cast_to(r).value.key_text for r in keyframes.css_rules],
                         ["0%", "50%, 100%"])
        for key, found in [("0%", "0%"), ("FROM", "0%"), ("0.0%", "0%"), ("50.0%,100%", "50%, 100%"),
                           (" 50% , to ", "50%, 100%"), ("50%", None), ("to, 50%", None), ("q", None), ("", None),
                           ("50%,", None), ("1e400%", None)]:
            with self.subTest(key=key):
                rule = keyframes.find_rule(key)
                self.assertEqual(rule and ICSSKeyframeRule._cast_to(rule).value.key_text, found)
        for bad in ["q { a: 1 }", "101% { a: 1 }", "from to { a: 1 }", ", from { a: 1 }"]:
            with self.subTest(append=bad), self.assertRaisesRegex(RuntimeError, "SyntaxError"):
                keyframes.append_rule(bad)
        keyframes.delete_rule("100%, 50%")  # another list: nothing is deleted
        keyframes.delete_rule("0%")
        self.assertEqual(keyframes.css_text, "@keyframes k {\n  50%, 100% { a: 2; }\n}")
        self.assertEqual(style_text(doc), keyframes.css_text)

    def test_misplaced_imports_and_namespaces_are_ignored(self):
        # (sheet, the kinds of the rules kept): 2 charset, 3 import, 10 namespace, 1 style, 4 media.
        cases = [
            ('@import "a.css"; @namespace s url(x); a {}', [3, 10, 1]),
            ('a {} @import "a.css";', [1]),
            ('@namespace s url(x); @import "a.css"; a {}', [10, 1]),
            ("a {} @namespace s url(x); s|b {}", [1]),  # s is no prefix: the rule after it is invalid too
            ('@media print { @import "a.css"; @namespace t url(y); b {} }', [4]),
            ('@import "a.css" ; @charset "utf-8"; @import "b.css";', [3, 3]),
            ('@import 5; @import "a.css";', [3]),  # an invalid @import is no rule
        ]
        for text, kinds in cases:
            with self.subTest(text=text):
                _, sheet = sheet_of(text)
                self.assertEqual([r.type for r in sheet.css_rules], kinds)
        _, sheet = sheet_of('@media print { @import "a.css"; b {} }')
        self.assertEqual([r.type for r in ICSSMediaRule._cast_to(sheet.css_rules[0]).value.css_rules], [1])

    def test_edits_are_written_into_the_style_element(self):
        doc, sheet = sheet_of("a { fill: red }")
        self.assertEqual(sheet.insert_rule("rect { stroke: blue }", 1), 1)
        sheet.css_rules[0].style.set_property("fill", "green", "important")
        sheet.insert_rule("@media print { g { x: y } }", 0)
        sheet.css_rules[0].insert_rule("circle { r: 1 }", 1)
        sheet.css_rules[0].media.append_medium("screen")
        self.assertEqual(style_text(doc), "@media print, screen {\n  g { x: y; }\n  circle { r: 1; }\n}\n"
                                          "a { fill: green !important; }\nrect { stroke: blue; }")
        saved = doc.document_element.outer_html
        again = SVGDocument(saved, "x").style_sheets[0]
        self.assertEqual(again.css_rules.length, 3)
        sheet.delete_rule(0)
        sheet.css_rules[0].css_text = "b { c: d }"
        self.assertEqual(style_text(doc), "b { c: d; }\nrect { stroke: blue; }")
        # the sheet stays the same object while the element's text is its own
        self.assertEqual(doc.style_sheets[0], sheet)

    def test_each_edit_of_a_rule_writes_the_sheet_as_its_rules_write_it(self):
        # Edits in turn of one sheet, each of them in one part of its text: first, middle and last rules,
        # rules inside @media, @import rules, a rule's whole text, down to no rule and back.
        rules = lambda sheet: sheet.css_rules
        steps = [
            ("a style of the sheet read", lambda s: rules(s)[1].style.set_property("fill", "green")),
            ("the last rule's style", lambda s: rules(s)[3].style.set_property("opacity", "0.5", "important")),
            ("appended", lambda s: s.insert_rule("c { x: y }", 4)),
            ("inserted after the import", lambda s: s.insert_rule("d { }", 1)),
            ("an import before the first", lambda s: s.insert_rule("@import url(y.css) screen;", 0)),
            ("a medium of @media", lambda s: rules(s)[4].media.append_medium("screen")),
            ("a rule inserted in @media", lambda s: rules(s)[4].insert_rule("circle { r: 1 }", 1)),
            ("a style inside @media", lambda s: rules(s)[4].css_rules[0].style.remove_property("x")),
            ("a medium of an import", lambda s: rules(s)[1].media.append_medium("tv")),
            ("the first deleted", lambda s: s.delete_rule(0)),
            ("a middle one deleted", lambda s: s.delete_rule(2)),
            ("the last deleted", lambda s: s.delete_rule(rules(s).length - 1)),
            ("an import's text", lambda s: setattr(rules(s)[0], "css_text", "@import url(z.css);")),
            ("a rule's text", lambda s: setattr(rules(s)[1], "css_text", "e { f: g }")),
            ("a page rule", lambda s: s.insert_rule("@page { margin: 1in }", 2)),
            ("its selector", lambda s: setattr(rules(s)[2], "selector_text", ":first")),
            ("keyframes", lambda s: s.insert_rule("@keyframes k { from { a: 1 } }", 1)),
            ("a keyframe appended", lambda s: rules(s)[1].append_rule("to { a: 2 }")),
            ("a keyframe's style", lambda s: rules(s)[1].css_rules[1].style.set_property("a", "3")),
            ("a keyframe deleted", lambda s: rules(s)[1].delete_rule("from")),
            ("the last keyframe deleted", lambda s: rules(s)[1].delete_rule("100%")),
            ("a keyframe into none", lambda s: rules(s)[1].append_rule("50% { a: 4 }")),
        ] + [("emptied", lambda s: s.delete_rule(0))] * 6 + [
            ("one into none", lambda s: s.insert_rule("f { }", 0)),
            ("one after it", lambda s: s.insert_rule("g { h: i }", 1)),
            ("one before it", lambda s: s.insert_rule("@media print { j { } }", 0)),
        ]
        doc, sheet = sheet_of("@import url(x.css);\na { fill: red }  @media print { g { x: 1 } }\tb { stroke: blue }")
        element = doc.query_selector("style")
        obs = child_list_observer(element)
        before = style_text(doc)
        for name, edit in steps:
            with self.subTest(step=name):
                edit(sheet)
                text = written(sheet)
                self.assertEqual(style_text(doc), text)
                self.assertEqual(element.first_child.node_value if text else None, text or None)
                self.assertIn("<style>%s</style>" % text.replace(">", "&gt;") if text else "<style/>",
                              doc.document_element.outer_html)
                records = list(obs.take_records())  # the old text node out, one of the new text in
                self.assertEqual([([n.node_value for n in r.removed_nodes], [n.node_value for n in r.added_nodes])
                                  for r in records], [([before] if before else [], [text] if text else [])])
                self.assertEqual(doc.style_sheets[0], sheet)  # the element's text is still the sheet's own
                again = SVGDocument(doc.document_element.outer_html, "x").style_sheets[0]
                self.assertEqual(written(again), text)
                before = text
        self.assertEqual(style_text(doc), "@media print {\n  j { }\n}\nf { }\ng { h: i; }")

    def test_many_edits_write_what_a_whole_writing_writes(self):
        doc, sheet = sheet_of(" ".join("r%d { x: %d }" % (i, i) for i in range(40)) + " @media print { m { y: 1 } }")
        pick = random.Random(7)

        def groups(rules):
            for rule in rules:
                if rule.type == 4:
                    yield rule
                    yield from groups(rule.css_rules)

        for i in range(400):
            target = pick.choice([sheet] + list(groups(sheet.css_rules)))
            rules = target.css_rules
            n = rules.length
            kind = pick.randrange(4) if n else 0
            at = pick.randrange(n) if n else 0
            if kind == 0:
                target.insert_rule("n%d { z: %d }" % (i, i) if i % 5 else "@media screen { k { } }", pick.randrange(n + 1))
            elif kind == 1:
                target.delete_rule(at)
            elif kind == 2 and target is not sheet:
                target.media.append_medium("m%d" % i)
            elif rules[at].type == 1:
                rules[at].style.set_property("p%d" % (i % 3), str(i), "important" if kind == 3 else "")
            self.assertEqual(style_text(doc), written(sheet), i)
        again = SVGDocument(doc.document_element.outer_html, "x").style_sheets[0]
        self.assertEqual(written(again), written(sheet))
        self.assertGreater(len(list(groups(sheet.css_rules))), 3)

    def test_edits_between_reads_write_what_a_whole_writing_writes(self):
        # The element's text is made when read: after each edit, after a few, or after many.
        for every in (1, 3, 50):
            with self.subTest(read_every=every):
                doc, sheet = sheet_of(" ".join("r%d { x: %d }" % (i, i) for i in range(30)))
                for i in range(60):
                    n = sheet.css_rules.length
                    if i % 3 == 0:
                        sheet.delete_rule((i * 7) % n)
                    elif i % 3 == 1:
                        sheet.insert_rule("n%d { z: %d }" % (i, i), (i * 5) % (n + 1))
                    else:
                        sheet.css_rules[(i * 11) % n].style.set_property("q", str(i))
                    if i % every == every - 1:
                        self.assertEqual(style_text(doc), written(sheet), i)
                self.assertEqual(doc.style_sheets[0], sheet)

    def test_a_sheet_whose_element_has_other_text_has_no_owner(self):
        # The element's sheet is its text: once that text was set otherwise (by its text, its text node's
        # data, or by hand back to what the sheet wrote), whether or not the new sheet was read yet, the old
        # sheet has no owner node and its edits stay in it.
        def by_text(element, text):
            element.text_content = text

        def by_data(element, text):
            CharacterData._cast_to(element.first_child).value.data = text

        for how, read_first in ((by_text, True), (by_text, False), (by_data, True), (by_data, False)):
            with self.subTest(how=how.__name__, new_sheet_read_first=read_first):
                doc, sheet = sheet_of("a { } b { }")
                element = doc.query_selector("style")
                sheet.css_rules[1].style.set_property("c", "d")
                self.assertEqual(style_text(doc), "a { }\nb { c: d; }")
                self.assertTrue(sheet.owner_node.is_same_node(element))
                how(element, "x { }  y { }")
                if read_first:
                    new = doc.style_sheets[0]
                    self.assertNotEqual(new, sheet)
                self.assertIsNone(sheet.owner_node)
                sheet.css_rules[0].style.set_property("e", "f")
                sheet.insert_rule("q { }", 0)
                sheet.media.append_medium("print")
                self.assertEqual(style_text(doc), "x { }  y { }")
                self.assertFalse(element.has_attribute("media"))
                self.assertEqual(sheet.css_rules[1].css_text, "a { e: f; }")
                new = doc.style_sheets[0]
                new.css_rules[1].style.set_property("z", "1")
                new.insert_rule("w { }", 0)
                self.assertEqual(style_text(doc), "w { }\nx { }\ny { z: 1; }")
                new.delete_rule(0)
                self.assertEqual(style_text(doc), "x { }\ny { z: 1; }")
        # Set back to the text the sheet last wrote, the element's sheet is that one again.
        doc, sheet = sheet_of("a { }")
        element = doc.query_selector("style")
        element.text_content = "b { }"
        element.text_content = "a { }"
        self.assertTrue(sheet.owner_node.is_same_node(element))
        sheet.insert_rule("c { }", 1)
        self.assertEqual(style_text(doc), "a { }\nc { }")
        # But not once the element's next sheet was made, nor after an edit while it had no owner: the
        # element's sheet then is one of the text it holds, and the old one stays without an owner.
        for read_next, edit_meanwhile in ((True, False), (True, True), (False, True)):
            with self.subTest(read_next=read_next, edit_meanwhile=edit_meanwhile):
                doc, sheet = sheet_of("a { }")
                element = doc.query_selector("style")
                element.text_content = "b { }"
                if read_next:
                    doc.style_sheets[0]
                if edit_meanwhile:
                    sheet.insert_rule("q { fill: red; }", 0)
                element.text_content = "a { }"
                current = doc.style_sheets[0]
                self.assertNotEqual(current, sheet)
                self.assertEqual([rule.css_text for rule in current.css_rules], ["a { }"])
                self.assertIsNone(sheet.owner_node)
                sheet.insert_rule("z { }", 0)
                self.assertEqual(style_text(doc), "a { }")

    def test_every_reader_sees_the_text_of_the_last_edit(self):
        expected = "a { fill: green; }\nb { }"

        def saved(doc):
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "d.svg")
                doc.save(path)
                with open(path, encoding="utf-8") as f:
                    return f.read().split("<style>")[1].split("</style>")[0]

        def adopted(doc):
            other = SVGDocument()
            other.document_element.append_child(doc.query_selector("style"))
            return other.document_element.first_child.text_content

        readers = [
            ("text_content", style_text),
            ("its text node", lambda doc: CharacterData._cast_to(doc.query_selector("style").first_child).value.data),
            ("outer_html", lambda doc: doc.document_element.outer_html.split("<style>")[1].split("</style>")[0]),
            ("save", saved),
            ("XPath", lambda doc: doc.evaluate("string(//*[local-name()='style'])", doc, None,
                                               XPathResultType.STRING, None).string_value),
            ("clone", lambda doc: doc.query_selector("style").clone_node(True).text_content),
            ("adopted", adopted),
            ("a document read from it", lambda doc: written(SVGDocument(doc.document_element.outer_html,
                                                                        "x").style_sheets[0])),
        ]
        for name, read in readers:
            with self.subTest(reader=name):
                doc, sheet = sheet_of("a { fill: red }")
                sheet.css_rules[0].style.set_property("fill", "blue")
                sheet.insert_rule("b { }", 1)
                sheet.css_rules[0].style.set_property("fill", "green")
                self.assertEqual(read(doc), expected)

    def test_a_text_node_held_or_moved_keeps_the_text_it_had(self):
        doc, sheet = sheet_of("a { }")
        element = doc.query_selector("style")
        sheet.insert_rule("b { }", 1)
        held = CharacterData._cast_to(element.first_child).value
        sheet.insert_rule("c { }", 2)  # replaces the held node, which keeps the text before the edit
        sheet.insert_rule("d { }", 3)
        self.assertEqual((held.data, held.parent_node), ("a { }\nb { }", None))
        moved = element.first_child
        doc.document_element.append_child(moved)  # out of the element: the sheet has no text of its own now
        sheet.insert_rule("e { }", 4)
        self.assertEqual((moved.text_content, style_text(doc)), ("a { }\nb { }\nc { }\nd { }", ""))
        self.assertIsNone(sheet.owner_node)
        self.assertEqual(written(sheet), "a { }\nb { }\nc { }\nd { }\ne { }")

    def test_a_style_element_s_sheet_has_the_media_its_attribute_holds(self):
        # Whenever the element's sheet is made anew (its text set, or its media attribute), it takes the
        # attribute's media: a sheet for print styles nothing on a screen. The old sheet then has no owner.
        def set_text(element):
            element.text_content = "rect { fill: green }"

        def set_media(media):
            def set_media_attribute(element):
                element.set_attribute("media", media)
            return set_media_attribute

        def set_media_property(element):
            SVGStyleElement._cast_to(element).value.media = "print"

        def remove_media(element):
            element.remove_attribute("media")

        black, green = "rgb(0, 0, 0)", "rgb(0, 128, 0)"
        cases = [  # media attribute at first, change, media after, fill after
            ("print", set_text, "print", black),
            ("screen", set_text, "screen", green),
            (None, set_media("print"), "print", black),
            (None, set_media_property, "print", black),
            ("print", set_media("screen"), "screen", "rgb(255, 0, 0)"),
            ("print", remove_media, "", "rgb(255, 0, 0)"),
        ]
        for media, change, after, fill in cases:
            with self.subTest(media=media, change=change.__name__):
                attribute = ' media="%s"' % media if media else ""
                doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style%s>rect { fill: red }</style>'
                                  '<rect id="r"/></svg>' % attribute, "x")
                view = IViewCSS._cast_to(doc.default_view).value
                view.get_computed_style(doc.get_element_by_id("r")).get_property_value("fill")
                old = doc.style_sheets[0]
                element = doc.query_selector("style")
                change(element)
                self.assertIsNone(old.owner_node)
                self.assertEqual(doc.style_sheets[0].media.media_text, after)
                self.assertEqual(view.get_computed_style(doc.get_element_by_id("r")).get_property_value("fill"), fill)
                old.media.append_medium("all")
                self.assertEqual(element.get_attribute("media"), after or None)
        # Edited without an owner, the old sheet's media are its own: the attribute set back to what it was
        # gives the element a sheet of those media, not the old one.
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style media="print">a { }</style></svg>', "x")
        old, element = doc.style_sheets[0], doc.query_selector("style")
        element.set_attribute("media", "screen")
        old.media.delete_medium("print")
        element.set_attribute("media", "print")
        self.assertNotEqual(doc.style_sheets[0], old)
        self.assertEqual(doc.style_sheets[0].media.media_text, "print")
        self.assertIsNone(old.owner_node)
        # The sheet's own media edits write the attribute and keep the sheet.
        doc, sheet = sheet_of("a { }")
        sheet.media.append_medium("print")
        self.assertEqual(doc.query_selector("style").get_attribute("media"), "print")
        self.assertEqual(doc.style_sheets[0], sheet)

    def test_edits_of_linked_and_imported_sheets_leave_the_document_as_it_is(self):
        for name in ("doc.svg", "linked.svg"):
            with self.subTest(document=name):
                doc = SVGDocument(os.path.join(FIXTURES, "imports", name))
                saved = doc.document_element.outer_html
                sheet = doc.style_sheets[0]
                sheet = sheet.css_rules[0].style_sheet if name == "doc.svg" else sheet
                sheet.insert_rule("q { r: s }", sheet.css_rules.length)
                sheet.css_rules[sheet.css_rules.length - 1].style.set_property("t", "u")
                self.assertEqual(sheet.css_rules[sheet.css_rules.length - 1].css_text, "q { r: s; t: u; }")
                self.assertEqual(doc.document_element.outer_html, saved)

    def test_text_changed_from_outside_makes_a_new_sheet(self):
        doc, sheet = sheet_of("a { }")
        doc.query_selector("style").text_content = "b { } c { }"
        self.assertEqual(doc.style_sheets[0].css_rules.length, 2)

    def test_bad_rules_and_indexes_change_nothing(self):
        doc, sheet = sheet_of('@import "a.css"; a { b: c }')
        cases = [
            (lambda: sheet.insert_rule("x", 0), "SyntaxError"),
            (lambda: sheet.insert_rule("a { } b { }", 0), "SyntaxError"),
            (lambda: sheet.insert_rule("", 0), "SyntaxError"),
            (lambda: sheet.insert_rule("1 { }", 0), "SyntaxError"),
            (lambda: sheet.insert_rule("a { }", 3), "IndexSizeError"),
            (lambda: sheet.insert_rule("a { }", -1), "IndexSizeError"),
            (lambda: sheet.insert_rule("a { }", 0), "HierarchyRequestError"),
            (lambda: sheet.insert_rule('@import "b.css";', 2), "HierarchyRequestError"),
            (lambda: sheet.insert_rule('@charset "x";', 0), "HierarchyRequestError"),
            (lambda: sheet.delete_rule(2), "IndexSizeError"),
            (lambda: sheet.delete_rule(-1), "IndexSizeError"),
            (lambda: setattr(sheet.css_rules[1], "css_text", "@media x { }"), "InvalidModificationError"),
            (lambda: sheet.css_rules[0].media.delete_medium("print"), "NotFoundError"),
        ]
        for call, error in cases:
            with self.subTest(error=error):
                with self.assertRaisesRegex(RuntimeError, r"DOMException\): " + error):
                    call()
        self.assertEqual(style_text(doc), '@import "a.css"; a { b: c }')

    def test_inserted_rules_keep_imports_then_namespaces_first(self):
        # (rule, index, the error or None) on '@charset; @import; @namespace; a'
        cases = [
            ('@import "b.css";', 0, None),
            ('@import "b.css";', 2, None),
            ('@import "b.css";', 3, "HierarchyRequestError"),
            ('@import "b.css";', 4, "HierarchyRequestError"),
            ("@namespace t url(v);", 1, "HierarchyRequestError"),
            ("@namespace t url(v);", 3, "InvalidStateError"),
            ("@namespace t url(v);", 4, "HierarchyRequestError"),
            ("b { }", 0, "HierarchyRequestError"),
            ("b { }", 2, "HierarchyRequestError"),
            ("b { }", 3, None),
            ("b { }", 4, None),
        ]
        source = '@charset "x"; @import "a.css"; @namespace s url(u); a { }'
        for text, index, error in cases:
            with self.subTest(rule=text, index=index):
                doc, sheet = sheet_of(source)
                if error:
                    with self.assertRaisesRegex(RuntimeError, r"DOMException\): " + error):
                        sheet.insert_rule(text, index)
                    self.assertEqual(style_text(doc), source)
                else:
                    sheet.insert_rule(text, index)
                    self.assertEqual(sheet.css_rules[index].css_text, text.replace('"b.css"', 'url("b.css")'))
        _, sheet = sheet_of('@import "a.css";')
        sheet.insert_rule("@namespace t url(http://www.w3.org/2000/svg);", 1)
        sheet.insert_rule("t|rect { fill: red }", 2)  # the prefix is known once its rule is in
        self.assertEqual(sheet.css_rules[2].selector_text, "t|rect")
        sheet.delete_rule(2)
        sheet.delete_rule(1)
        with self.assertRaisesRegex(RuntimeError, r"DOMException\): SyntaxError"):
            sheet.insert_rule("t|rect { }", 1)  # and unknown once it is out

    def test_items_come_back_as_their_own_kind(self):
        doc, sheet = sheet_of("@media print { a { } } @page { }")
        self.assertIsInstance(doc.style_sheets[0], ICSSStyleSheet)
        self.assertIsInstance(sheet.css_rules[0], ICSSMediaRule)
        self.assertIsInstance(sheet.css_rules[0].css_rules[0], ICSSStyleRule)
        self.assertIsInstance(list(sheet.css_rules)[1], ICSSPageRule)
        self.assertEqual(sheet.css_rules[0].css_rules[0].style.parent_rule, sheet.css_rules[0].css_rules[0])
        with self.assertRaises(IndexError):
            sheet.css_rules[2]
        with self.assertRaises(IndexError):
            doc.style_sheets[1]

    def test_sheets_of_the_document_in_order(self):
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style media="print" title="t">a{}</style>'
                          '<g><style type="text/other">b{}</style><style>c{}</style></g></svg>', "x")
        sheets = list(doc.style_sheets)
        self.assertEqual([s.css_rules[0].selector_text for s in sheets], ["a", "c"])
        self.assertEqual((sheets[0].media.media_text, sheets[0].title), ("print", "t"))
        sheets[0].disabled = True
        self.assertTrue(doc.style_sheets[0].disabled)

    def test_a_walk_of_the_sheets_goes_on_through_edits_of_their_rules(self):
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style>a{}</style><style>c{}</style></svg>', "x")
        walked = []
        for sheet in doc.style_sheets:
            sheet.insert_rule("b { fill: red }", 0)  # written into the style element's text
            walked.append(sheet.css_rules.length)
        self.assertEqual(walked, [2, 2])
        with self.assertRaisesRegex(RuntimeError, "Collection was modified"):
            for sheet in doc.style_sheets:
                doc.document_element.append_child(doc.create_element_ns("http://www.w3.org/2000/svg", "style"))

    def test_a_walk_of_the_rules_goes_on_through_edits_of_each_rule(self):
        doc, sheet = sheet_of("a { fill: red } @media screen { b { fill: red } } c { fill: red }")
        for rule in sheet.css_rules:
            if rule.type == 4:
                ICSSMediaRule._cast_to(rule).value.media.append_medium("print")
            else:
                ICSSStyleRule._cast_to(rule).value.style.set_property("fill", "blue")
        self.assertEqual(style_text(doc).count("blue"), 2)
        self.assertIn("screen, print", style_text(doc))
        with self.assertRaisesRegex(RuntimeError, "Collection was modified"):
            for rule in sheet.css_rules:
                sheet.delete_rule(0)

    def test_what_was_taken_from_a_disposed_document_s_sheets_refuses(self):
        # Sheets, rules, their lists, styles and media taken before refuse once the document is disposed, as
        # its nodes do, whatever they read before.
        def rule(i):
            return lambda d: d.style_sheets[0].css_rules[i]

        cases = [
            ("sheet", lambda d: d.style_sheets[0],
             [lambda o: o.css_rules, lambda o: o.insert_rule("g { }", 0), lambda o: o.disabled]),
            ("rule list", lambda d: d.style_sheets[0].css_rules,
             [lambda o: o.length, lambda o: o[0], lambda o: next(iter(o))]),
            ("style rule", rule(1),
             [lambda o: o.selector_text, lambda o: o.parent_style_sheet, lambda o: setattr(o, "css_text", "g { }")]),
            ("rule style", lambda d: rule(1)(d).style, [lambda o: o.css_text, lambda o: o.set_property("fill", "red")]),
            ("media rule", rule(0), [lambda o: o.insert_rule("g { }", 0), lambda o: o.css_rules]),
            ("sheet media", lambda d: d.style_sheets[0].media, [lambda o: o.media_text, lambda o: o.append_medium("x")]),
            ("rule media", lambda d: rule(0)(d).media, [lambda o: o.length, lambda o: o[0]]),
            ("keyframe", lambda d: rule(2)(d).find_rule("from"), [lambda o: o.key_text, lambda o: o.style]),
        ]
        text = "@media screen { a { fill: red } } rect { fill: blue } @keyframes k { from { opacity: 0 } }"
        check_refused_once_disposed(self, lambda: sheet_of(text)[0], cases)

    def test_imports_load_local_sheets_and_cycles_end(self):
        doc = SVGDocument(os.path.join(FIXTURES, "imports", "doc.svg"))
        top = doc.style_sheets[0]
        a = top.css_rules[0].style_sheet
        self.assertTrue(a.href.endswith("/imports/a.css"))
        self.assertEqual(a.owner_rule, top.css_rules[0])
        self.assertEqual(a.parent_style_sheet, top)
        b = a.css_rules[0].style_sheet
        self.assertIsNone(b.css_rules[0].style_sheet)  # a.css again: the cycle ends here
        self.assertEqual(b.css_rules[1].style_sheet.css_rules[0].style.get_property_value("opacity"), "0.5")
        self.assertIsNone(top.css_rules[1].style_sheet)
        top.css_rules[0].media.append_medium("screen")
        self.assertEqual(a.media.media_text, "screen")  # an imported sheet's media are its rule's

    def test_a_style_element_s_next_sheet_loads_its_imports(self):
        # Made while the element's former sheet is still its own, or inserted into a sheet that has lost its
        # element, an import is read from the element's document's folder all the same.
        for read_first in (False, True):
            with self.subTest(former_sheet_read_first=read_first):
                doc = SVGDocument(os.path.join(FIXTURES, "imports", "doc.svg"))
                old = doc.style_sheets[0] if read_first else None
                doc.query_selector("style").text_content = '@import "c.css";'
                imported = doc.style_sheets[0].css_rules[0].style_sheet
                self.assertIsNotNone(imported)
                self.assertTrue(imported.href.endswith("/imports/c.css"))
                view = IViewCSS._cast_to(doc.default_view).value
                self.assertEqual(view.get_computed_style(doc.get_element_by_id("x")).get_property_value("opacity"), "0.5")
                if old is not None:
                    old.insert_rule('@import "c.css";', 0)
                    self.assertTrue(old.css_rules[0].style_sheet.href.endswith("/imports/c.css"))

    def test_stylesheet_instructions_link_local_sheets(self):
        doc = SVGDocument(os.path.join(FIXTURES, "imports", "linked.svg"))
        sheets = list(doc.style_sheets)
        self.assertEqual(len(sheets), 2)
        linked = sheets[0]
        self.assertTrue(linked.href.endswith("/imports/c.css"))
        self.assertEqual((linked.title, linked.media.media_text, linked.owner_node.node_name),
                         ("c", "screen", "xml-stylesheet"))
        self.assertEqual(linked.css_rules[0].selector_text, "#x")
        # Its instruction's data changed, the instruction links another sheet, and this one has no owner.
        instruction = linked.owner_node
        ProcessingInstruction._cast_to(instruction).value.data = 'type="text/css" href="c.css" media="print"'
        self.assertIsNone(linked.owner_node)
        self.assertNotEqual(doc.style_sheets[0], linked)
        self.assertTrue(doc.style_sheets[0].owner_node.is_same_node(instruction))
        self.assertEqual(doc.style_sheets[0].media.media_text, "print")

    def test_an_import_reads_the_file_that_its_escapes_name(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, opacity in [("x%41.css", "0.25"), ("xA.css", "0.75"), ("a?b.css", "0.5"), ("a", "1")]:
                with open(os.path.join(folder, name), "w") as f:
                    f.write("r { opacity: %s }" % opacity)
            doc = SVGDocument(SVG % '@import "x%2541.css"; @import "a%3Fb.css"; @import "a%00b.css";',
                              "file://%s/doc.svg" % folder)
            rules = doc.style_sheets[0].css_rules
            self.assertEqual([rules[i].style_sheet.css_rules[0].style.get_property_value("opacity") for i in (0, 1)],
                             ["0.25", "0.5"])
            self.assertEqual(rules[1].style_sheet.href, "file://%s/a%%3Fb.css" % folder)
            self.assertIsNone(rules[2].style_sheet)  # no file is named with a NUL, nor read as "a"

    def test_imports_of_a_document_from_elsewhere_are_not_read(self):
        path = os.path.join(FIXTURES, "imports", "a.css")
        doc = SVGDocument(SVG % ('@import "file://%s";' % path), "http://example.test/doc.svg")
        self.assertIsNone(doc.style_sheets[0].css_rules[0].style_sheet)


if __name__ == "__main__":
    unittest.main()
