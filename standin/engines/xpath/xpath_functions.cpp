/*
 * Supplies XPath's string, number, comparison and arithmetic behaviour to libxml2, taking text
 * from the TreeNode records. StandardFunctions::install registers lookup, which turns a function
 * name into a callback that libxml2 runs with the arguments on its value stack. A callback builds
 * a Call, which pops and owns the arguments, then computes on std::string and double and pushes a
 * result or records an error. Nodes are tied to records by the index that record_index reads from
 * their _private field. Text may hold NUL characters, so new_string encodes them on the way into
 * libxml2 and text_of decodes them on the way back.
 */
#include "standin/engines/xpath/xpath_functions.h"

#include "standin/engines/xpath/xpath_numbers.h"
#include "standin/engines/xpath/xpath_syntax.h"

#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace pexalo::standin::xpath {

namespace {

// Stands for a NUL character inside libxml2's strings, which end at the first zero byte.
// new_string and text_of must agree on it.
constexpr std::string_view kNulBytes = "\xC0\x80";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Without the substitution, text such as "a", NUL, "b" would be cut to "a"; here its three bytes
// become four. libxml2 copies the buffer, so held may die on return. The result is null when
// allocation fails, which Call::push turns into an error.
xmlXPathObject* new_string(std::string_view text) {
    std::string held;
    held.reserve(text.size());
    for (char c : text)
        if (c == '\0')
            held += kNulBytes;
        else
            held += c;
    return xmlXPathNewString(reinterpret_cast<const xmlChar*>(held.c_str()));
}

struct ObjectDeleter {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
using Owned = std::unique_ptr<xmlXPathObject, ObjectDeleter>;

// Both types keep their nodes in nodesetval, so they are treated alike throughout.
bool is_set(const xmlXPathObject& o) {
    return o.type == XPATH_NODESET || o.type == XPATH_XSLT_TREE;
}

// An empty set may have no nodesetval at all, so loops over a set take their bound from here
// before touching nodeTab.
int set_size(const xmlXPathObject& o) {
    return o.nodesetval != nullptr ? o.nodesetval->nodeNr : 0;
}

// The owner element of a namespace node: libxml2 points its next field there.
const xmlNode* owner_of(const xmlNode* node) {
    return reinterpret_cast<const xmlNode*>(reinterpret_cast<const xmlNs*>(node)->next);
}

// A node's place in document order: an element's namespace nodes come between it and its attributes.
long order_of(const xmlNode* node) {
    // The type must be tested first: a namespace node is really an xmlNs, whose layout matches
    // xmlNode only in the type field, so its _private cannot be read through this pointer.
    // Doubling leaves a gap for it: the element at record 3 gets 6, its namespace nodes 7, and the
    // record after it 8.
    if (node->type == XML_NAMESPACE_DECL) {
        const xmlNode* owner = owner_of(node);
        return owner != nullptr ? 2L * record_index(owner->_private) + 1 : -1;
    }
    return 2L * record_index(node->_private);
}

// The arguments of a call, taken off libxml2's stack, and the conversions of section 4.
class Call {
public:
    // The lookup data is the pointer that install registered, so a Call works only in a context
    // set up by install. After construction the caller must check ok() and return at once if it is
    // false, as arg() would then have nothing valid to give.
    Call(xmlXPathParserContext* ctxt, int nargs)
        : m_ctxt(ctxt), m_functions(*static_cast<const StandardFunctions*>(ctxt->context->funcLookupData)) {
        // Checked before any pop, so a short stack is left as it was.
        if (nargs < 0 || ctxt->valueNr < nargs) {
            fail(XPATH_STACK_ERROR);
            return;
        }
        m_args.resize(static_cast<std::size_t>(nargs));
        // The last argument lies on top of the stack, so filling from the back makes arg(0) the
        // first one written in the expression.
        for (int i = nargs - 1; i >= 0; --i)
            m_args[i].reset(valuePop(ctxt));
        // This also holds for a call with no arguments, which is valid for functions that fall
        // back on the context node.
        m_ok = std::all_of(m_args.begin(), m_args.end(), [](const Owned& a) { return a != nullptr; });
        if (!m_ok)
            xmlXPathErr(ctxt, XPATH_STACK_ERROR);
    }

    bool ok() const { return m_ok; }
    std::size_t size() const { return m_args.size(); }
    const xmlXPathObject& arg(std::size_t i) const { return *m_args[i]; }

    void fail(int code) {
        m_ok = false;
        xmlXPathErr(m_ctxt, code);
    }
    // Ownership of the result passes to libxml2's stack. A null result means that the constructor
    // ran out of memory, so callers can pass a fresh object without testing it.
    void push(xmlXPathObject* result) {
        if (result == nullptr)
            fail(XPATH_MEMORY_ERROR);
        else
            valuePush(m_ctxt, result);
    }

    const StandardFunctions& functions() const { return m_functions; }
    const xmlNode* context_node() const { return m_ctxt->context->node; }

    std::string string(const xmlXPathObject& o) const {
        switch (o.type) {
        case XPATH_STRING:
            return text_of(o.stringval);
        case XPATH_NUMBER:
            return number_text(o.floatval);
        case XPATH_BOOLEAN:
            return o.boolval ? "true" : "false";
        case XPATH_NODESET:
        case XPATH_XSLT_TREE: {
            // A set's string is that of its first node in document order. The nodes may be stored
            // in another order, so the whole set is scanned; on equal places, as with two
            // namespace nodes of one element, the one stored first stays.
            const xmlNode* first = nullptr;
            for (int i = 0; i < set_size(o); ++i) {
                const xmlNode* node = o.nodesetval->nodeTab[i];
                if (first == nullptr || order_of(node) < order_of(first))
                    first = node;
            }
            return first != nullptr ? m_functions.string_value(first) : std::string();
        }
        default:
            return {};
        }
    }
    double number(const xmlXPathObject& o) const {
        if (o.type == XPATH_NUMBER)
            return o.floatval;
        if (o.type == XPATH_BOOLEAN)
            return o.boolval ? 1 : 0;
        // Strings are parsed, and a set goes through its first node: nodes reading "3" and "7" in
        // document order give 3.
        return text_number(string(o));
    }
    // Zero and NaN are false, and so are the empty string and the empty set. The string "false" is
    // true, since only its length matters. Text that begins with a NUL also counts as non-empty,
    // because it is stored in its encoded form.
    static bool boolean(const xmlXPathObject& o) {
        switch (o.type) {
        case XPATH_NUMBER:
            return o.floatval != 0 && !std::isnan(o.floatval);
        case XPATH_BOOLEAN:
            return o.boolval != 0;
        case XPATH_STRING:
            return o.stringval != nullptr && o.stringval[0] != 0;
        default:
            return is_set(o) && set_size(o) > 0;
        }
    }

    // The string value of each node of a set.
    std::vector<std::string> strings(const xmlXPathObject& o) const {
        // Keeps the stored order and any repeats, one entry for each node, which is enough for the
        // comparisons and for sum.
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(set_size(o)));
        for (int i = 0; i < set_size(o); ++i)
            out.push_back(m_functions.string_value(o.nodesetval->nodeTab[i]));
        return out;
    }

    // Argument i as a string, or the context node's string value when the call has no arguments.
    std::string string_or_context(std::size_t i) const {
        return m_args.empty() ? m_functions.string_value(context_node()) : string(arg(i));
    }

private:
    xmlXPathParserContext* m_ctxt;
    const StandardFunctions& m_functions;
    // Frees the popped objects when the Call goes out of scope, on early returns too. References
    // from arg() are valid only until then.
    std::vector<Owned> m_args;
    bool m_ok = true;
};

// ---- comparisons and arithmetic (section 3.4, 3.5) ----

bool compare_numbers(char op, double x, double y) {
    // The letters are '!' for not equal, 'l' for at most and 'g', the default, for at least. With
    // NaN on either side every test is false except '!'.
    switch (op) {
    case '=':
        return x == y;
    case '!':
        return x != y;
    case '<':
        return x < y;
    case 'l':
        return x <= y;
    case '>':
        return x > y;
    default:
        return x >= y;
    }
}

bool is_equality(char op) {
    return op == '=' || op == '!';
}

// The same comparison with its sides exchanged.
char flipped(char op) {
    // Needed when the operands are swapped: 3 < set becomes set > 3. Equality and inequality read
    // the same both ways.
    switch (op) {
    case '<':
        return '>';
    case 'l':
        return 'g';
    case '>':
        return '<';
    case 'g':
        return 'l';
    default:
        return op;
    }
}

// Two node sets: some pair of nodes, one from each, whose string values compare so.
bool compare_sets(const Call& call, char op, const xmlXPathObject& a, const xmlXPathObject& b) {
    const std::vector<std::string> left = call.strings(a), right = call.strings(b);
    // With no pair to be found, even '!' is false.
    if (left.empty() || right.empty())
        return false;
    // Hashing one side avoids testing each pair of two large sets. The views point into right,
    // which outlives them.
    if (op == '=') {
        const std::unordered_set<std::string_view> seen(right.begin(), right.end());
        return std::any_of(left.begin(), left.end(), [&](const std::string& s) { return seen.count(s) > 0; });
    }
    // Comparing with right.front() is enough. A differing left string forms a pair with it; if
    // there is none, all of left equals it, and a differing right string then forms a pair with
    // any of them. For {a, a} and {a, b}, the "b" decides.
    if (op == '!') // some pair differs unless every string of both is one and the same
        return std::any_of(left.begin(), left.end(),
                           [&](const std::string& s) { return s != right.front(); }) ||
               std::any_of(right.begin(), right.end(),
                           [&](const std::string& s) { return s != right.front(); });
    // Some x of the left and y of the right with x op y: the least and greatest numbers decide.
    auto range = [](const std::vector<std::string>& texts) {
        // Stays empty when no text is a number. NaN is skipped because it satisfies no ordering
        // and would spoil min and max.
        std::optional<std::pair<double, double>> r;
        for (const std::string& t : texts) {
            const double n = text_number(t);
            if (std::isnan(n))
                continue;
            r = r ? std::pair(std::min(r->first, n), std::max(r->second, n)) : std::pair(n, n);
        }
        return r;
    };
    const auto x = range(left), y = range(right);
    if (!x || !y)
        return false;
    // For {5, 9} and {1, 6}, '<' tests 5 < 6 and '>' tests 9 > 1. If the most favourable pair
    // fails, every other pair does too.
    return op == '<' || op == 'l' ? compare_numbers(op, x->first, y->second)
                                  : compare_numbers(op, x->second, y->first);
}

bool compare(const Call& call, char op, const xmlXPathObject& a, const xmlXPathObject& b) {
    if (is_set(a) && is_set(b))
        return compare_sets(call, op, a, b);
    // Moves a lone set to the left, so the code below has to handle a set only in a. The swap
    // happens once, since b is then not a set.
    if (is_set(b))
        return compare(call, flipped(op), b, a);
    if (is_set(a)) {
        if (b.type == XPATH_BOOLEAN) {
            // Against a boolean the set is converted as a whole, not node by node, so an empty set
            // equals false().
            const bool x = Call::boolean(a), y = b.boolval != 0;
            // Comparing with (op == '=') keeps the result for '=' and inverts it for '!'. For the
            // orderings the booleans count as 1 and 0.
            return is_equality(op) ? (op == '=') == (x == y) : compare_numbers(op, x, y);
        }
        const std::vector<std::string> values = call.strings(a);
        // An ordering makes both sides numbers even when b is a string. One matching node is
        // enough, so an empty set gives false.
        if (b.type == XPATH_NUMBER || !is_equality(op)) {
            const double y = call.number(b);
            return std::any_of(values.begin(), values.end(),
                               [&](const std::string& s) { return compare_numbers(op, text_number(s), y); });
        }
        // As any node will do, the set {a, b} is both equal and unequal to "a".
        const std::string y = call.string(b);
        return std::any_of(values.begin(), values.end(),
                           [&](const std::string& s) { return (s == y) == (op == '='); });
    }
    // Orderings between plain values are numeric: "10" > "9" holds although the text sorts the
    // other way.
    if (!is_equality(op))
        return compare_numbers(op, call.number(a), call.number(b));
    // Booleans take precedence over numbers, and numbers over strings. So "1.0" equals the number
    // 1 but not the string "1".
    if (a.type == XPATH_BOOLEAN || b.type == XPATH_BOOLEAN)
        return (Call::boolean(a) == Call::boolean(b)) == (op == '=');
    if (a.type == XPATH_NUMBER || b.type == XPATH_NUMBER)
        return compare_numbers(op, call.number(a), call.number(b));
    return (call.string(a) == call.string(b)) == (op == '=');
}

double arithmetic(char op, double x, double y) {
    // 'd' is division, and the default is the remainder. Dividing by zero raises no error: it
    // gives an infinity or NaN, and a remainder by zero gives NaN.
    switch (op) {
    case '+':
        return x + y;
    case '-':
        return x - y;
    case '*':
        return x * y;
    case 'd':
        return x / y;
    default:
        return std::fmod(x, y); // the sign of the dividend, as ECMAScript's %
    }
}

// operate('ops', a, b, ...): the operators of one level of the grammar, left to right. operate('~ops', b,
// ..., a) takes its first operand last: the value of the earlier part of a long chain.
void operate(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    std::string letters = call.size() > 0 ? call.string(call.arg(0)) : std::string();
    // Unary minus. Negating, rather than subtracting from zero, turns 0 into -0.
    if (letters == "n" && call.size() == 2) {
        call.push(xmlXPathNewFloat(-call.number(call.arg(1))));
        return;
    }
    const bool carried = !letters.empty() && letters.front() == '~';
    if (carried)
        letters.erase(0, 1);
    // One argument holds the letters, and there is one more operand than there are operators.
    if (call.size() != letters.size() + 2)
        return call.fail(XPATH_INVALID_ARITY);
    // Owns the latest intermediate result, while value points at it or, at first, at an argument.
    // The new object is computed before reset frees the old one, so value can still be read on the
    // right-hand side.
    Owned made;
    // operate('+-', 10, 4, 3) starts from argument 1 and goes 14, then 11. The carried form
    // operate('~+-', 4, 3, 10) starts from the last argument and takes its right operands from
    // argument 1, reaching the same 11.
    const std::size_t first = carried ? call.size() - 1 : 1, rest = carried ? 1 : 2;
    const xmlXPathObject* value = &call.arg(first);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char op = letters[i];
        const xmlXPathObject& right = call.arg(i + rest);
        // A comparison leaves a boolean for the next operator: 3 > 2 > 1 becomes true > 1, then 1
        // > 1, which is false.
        if (std::strchr("=!<l>g", op) != nullptr)
            made.reset(xmlXPathNewBoolean(compare(call, op, *value, right)));
        else
            made.reset(xmlXPathNewFloat(arithmetic(op, call.number(*value), call.number(right))));
        if (!made)
            return call.fail(XPATH_MEMORY_ERROR);
        value = made.get();
    }
    call.push(made.release());
}

// ---- core functions (section 4) ----

// The characters of UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view text) {
    // A character is a byte and the continuation bytes (top bits 10) after it. The views point
    // into the caller's text, which must outlive them.
    std::vector<std::string_view> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80)
            ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// round(): the nearest integer, halves towards positive infinity; -0.5 up to -0 rounds to -0.
double xpath_round(double x) {
    if (std::isnan(x) || std::isinf(x) || x == 0)
        return x;
    // The general rule below would give +0 here: for -0.3 the floor is -1, the difference 0.7, and
    // -1 + 1 is +0.
    if (x < 0 && x >= -0.5)
        return -0.0;
    // Measuring from the floor sends halves upwards: 2.5 gives 3 and -2.5 gives -2. Adding 0.5
    // before the floor could itself round, taking the largest double below 0.5 up to 1.
    const double below = std::floor(x);
    return x - below >= 0.5 ? below + 1 : below;
}

void string_function(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (call.ok())
        call.push(new_string(call.string_or_context(0)));
}

void concat(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    std::string out;
    for (std::size_t i = 0; i < call.size(); ++i)
        out += call.string(call.arg(i));
    call.push(new_string(out));
}

// starts-with, contains, substring-before, substring-after: which one is chosen by `what`.
template <char What> void two_strings(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    if (call.size() != 2)
        return call.fail(XPATH_INVALID_ARITY);
    const std::string text = call.string(call.arg(0)), part = call.string(call.arg(1));
    // Finds the first occurrence: "a=b=c" split at "=" gives "a" before and "b=c" after. An empty
    // part is found at 0, so the text before it is empty and the text after it is the whole.
    const std::size_t at = text.find(part);
    switch (What) {
    case 's':
        return call.push(xmlXPathNewBoolean(text.compare(0, part.size(), part) == 0));
    case 'c':
        return call.push(xmlXPathNewBoolean(at != std::string::npos));
    case 'b':
        return call.push(new_string(at == std::string::npos ? std::string() : text.substr(0, at)));
    default:
        return call.push(new_string(at == std::string::npos ? std::string() : text.substr(at + part.size())));
    }
}

void substring(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    if (call.size() < 2 || call.size() > 3)
        return call.fail(XPATH_INVALID_ARITY);
    const std::string text = call.string(call.arg(0));
    const std::vector<std::string_view> chars = characters(text);
    // Start and length are rounded separately, and positions count from 1. For "abcde", 0, 3 the
    // range is 0 up to but not including 3, which gives "ab". Keeping doubles lets infinities
    // work, and a NaN bound fails the test below for each position, so the result is empty.
    const double start = xpath_round(call.number(call.arg(1)));
    const double end = call.size() == 3 ? start + xpath_round(call.number(call.arg(2)))
                                        : std::numeric_limits<double>::infinity();
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const double position = static_cast<double>(i + 1);
        if (position >= start && position < end)
            out += chars[i];
    }
    call.push(new_string(out));
}

void string_length(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    // Counts characters, not bytes, so a two-byte letter adds 1.
    if (call.ok())
        call.push(xmlXPathNewFloat(static_cast<double>(characters(call.string_or_context(0)).size())));
}

void normalize_space(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    const std::string text = call.string_or_context(0);
    std::string out;
    bool gap = false;
    for (char c : text) {
        if (is_space(c)) {
            // A space is only noted here and written when another character follows, so trailing
            // space vanishes. Leading space is dropped because out is still empty: "  a  b "
            // becomes "a b".
            gap = !out.empty();
            continue;
        }
        if (gap)
            out += ' ';
        gap = false;
        out += c;
    }
    call.push(new_string(out));
}

void translate(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    if (call.size() != 3)
        return call.fail(XPATH_INVALID_ARITY);
    const std::string text = call.string(call.arg(0)), from_text = call.string(call.arg(1)),
                      to_text = call.string(call.arg(2));
    // Matching whole characters, not bytes, keeps multi-byte letters intact. Characters of from
    // with no partner in to are deleted: translating "abca" from "ab" to "x" gives "xcx".
    const std::vector<std::string_view> from = characters(from_text), to = characters(to_text);
    std::string out;
    for (std::string_view c : characters(text)) {
        const auto found = std::find(from.begin(), from.end(), c); // the first occurrence counts
        if (found == from.end())
            out += c;
        else if (const auto k = static_cast<std::size_t>(found - from.begin()); k < to.size())
            out += to[k];
    }
    call.push(new_string(out));
}

// lang(): the xml:lang of the context node or its nearest ancestor that has one, ignoring case, equal to
// the argument or starting with it and a '-'.
void lang(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    if (call.size() != 1)
        return call.fail(XPATH_INVALID_ARITY);
    const std::vector<TreeNode>& records = call.functions().records();
    const xmlNode* node = call.context_node();
    // A namespace node has no usable _private through this pointer, so the search starts at its
    // owner element.
    if (node != nullptr && node->type == XML_NAMESPACE_DECL)
        node = owner_of(node);
    int at = node != nullptr ? record_index(node->_private) : -1;
    const std::string* value = nullptr;
    // Climbs by parent index and stops at the first element that has the attribute, even if its
    // value is empty. An index of -1 ends the climb at the root.
    for (; at >= 0 && static_cast<std::size_t>(at) < records.size() && value == nullptr;
         at = records[at].parent) {
        if (records[at].kind != 1)
            continue;
        // An element's attributes and namespace declarations come directly after it, so the scan
        // ends at the first record that is neither or has another parent.
        for (std::size_t a = static_cast<std::size_t>(at) + 1;
             a < records.size() && records[a].parent == at && (records[a].kind == 2 || records[a].kind == 13);
             ++a)
            if (records[a].kind == 2 && records[a].name == "lang" &&
                records[a].namespace_uri == kXmlNamespace)
                value = &records[a].value;
    }
    // Folds ASCII letters only, so the result does not depend on the locale.
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    bool matches = false;
    if (value != nullptr) {
        const std::string have = lower(*value), want = lower(call.string(call.arg(0)));
        // "en-US" matches "en" because a '-' follows the prefix; "eng" does not. The size test
        // comes first, so the index stays inside have.
        matches = have.compare(0, want.size(), want) == 0 &&
                  (have.size() == want.size() || have[want.size()] == '-');
    }
    call.push(xmlXPathNewBoolean(matches));
}

void number(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (call.ok())
        call.push(xmlXPathNewFloat(call.size() == 0 ? text_number(call.string_or_context(0))
                                                    : call.number(call.arg(0))));
}

void sum(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    if (call.size() != 1)
        return call.fail(XPATH_INVALID_ARITY);
    // Unlike number(), this converts nothing: a string or number argument is a type error.
    if (!is_set(call.arg(0)))
        return call.fail(XPATH_INVALID_TYPE);
    // An empty set sums to 0, and a single node that is not a number makes the total NaN.
    double total = 0;
    for (const std::string& s : call.strings(call.arg(0)))
        total += text_number(s);
    call.push(xmlXPathNewFloat(total));
}

template <double (*Round)(double)> void rounding(xmlXPathParserContext* ctxt, int nargs) {
    Call call(ctxt, nargs);
    if (!call.ok())
        return;
    if (call.size() != 1)
        return call.fail(XPATH_INVALID_ARITY);
    call.push(xmlXPathNewFloat(Round(call.number(call.arg(0)))));
}
// Gives rounding a function with one signature to take as its template argument, as std::floor is
// overloaded.
double xpath_floor(double x) {
    return std::floor(x);
}
double xpath_ceiling(double x) {
    return std::ceil(x);
}

// id(): the tokens of the argument's string, or of each node's string value, handed to libxml2's id() as
// one string; a token holding a NUL names no element.
void id(xmlXPathParserContext* ctxt, int nargs) {
    std::string tokens;
    {
        // The scope ends the Call, freeing the popped argument, before the rebuilt string is
        // pushed in its place for libxml2's own function.
        Call call(ctxt, nargs);
        if (!call.ok())
            return;
        if (call.size() != 1)
            return call.fail(XPATH_INVALID_ARITY);
        const xmlXPathObject& arg = call.arg(0);
        const std::vector<std::string> texts =
            is_set(arg) ? call.strings(arg) : std::vector{call.string(arg)};
        for (const std::string& text : texts)
            for (std::size_t i = 0; i < text.size();) {
                while (i < text.size() && is_space(text[i]))
                    ++i;
                std::size_t j = i;
                while (j < text.size() && !is_space(text[j]))
                    ++j;
                // With no NUL ahead, find gives npos, which is beyond any j. In "a b", NUL, "c d"
                // the tokens "a" and "d" are kept and the middle one is dropped; keeping it would
                // end the C string below early and lose "d".
                if (j > i && text.find('\0', i) >= j)
                    tokens += text.substr(i, j - i) + " ";
                i = j;
            }
    }
    xmlXPathObject* made = xmlXPathNewString(reinterpret_cast<const xmlChar*>(tokens.c_str()));
    if (made == nullptr)
        return xmlXPathErr(ctxt, XPATH_MEMORY_ERROR);
    valuePush(ctxt, made);
    // Takes the string just pushed as its single argument and leaves the node set as the result.
    xmlXPathIdFunction(ctxt, 1);
}

struct Named {
    const char* name;
    xmlXPathFunction function;
};

// Maps XPath names to callbacks. A new function must be listed here to be found, and a name that
// libxml2 also defines is replaced by the entry.
constexpr Named kFunctions[] = {
    {kOperateFunction, operate},
    {"string", string_function},
    {"concat", concat},
    {"starts-with", two_strings<'s'>},
    {"contains", two_strings<'c'>},
    {"substring-before", two_strings<'b'>},
    {"substring-after", two_strings<'a'>},
    {"substring", substring},
    {"string-length", string_length},
    {"normalize-space", normalize_space},
    {"translate", translate},
    {"lang", lang},
    {"id", id},
    {"number", number},
    {"sum", sum},
    {"floor", rounding<xpath_floor>},
    {"ceiling", rounding<xpath_ceiling>},
    {"round", rounding<xpath_round>},
};

// The functions of ours; the rest of the core library (last, position, count, the names, the booleans)
// is libxml2's, which neither reads nor writes strings of text.
xmlXPathFunction lookup(void*, const xmlChar* name, const xmlChar* ns_uri) {
    // A null return sends libxml2 on to its own registered functions. Names in a namespace are
    // declined, since the core functions have none.
    if (ns_uri != nullptr || name == nullptr)
        return nullptr;
    for (const Named& f : kFunctions)
        if (std::strcmp(reinterpret_cast<const char*>(name), f.name) == 0)
            return f.function;
    return nullptr;
}

} // namespace

// Undoes new_string's encoding; null gives an empty string.
std::string text_of(const xmlChar* string) {
    if (string == nullptr)
        return {};
    std::string out(reinterpret_cast<const char*>(string));
    // Each replacement shrinks two bytes to one, so the search goes on one byte after the new NUL.
    for (std::size_t at = out.find(kNulBytes); at != std::string::npos; at = out.find(kNulBytes, at + 1))
        out.replace(at, kNulBytes.size(), 1, '\0');
    return out;
}

// m_end[i] becomes the index one past the last record of i's subtree. With parents -1, 0, 1, 1 for
// records 0 to 3, record 3 hands 4 to record 1, which hands it to record 0, while record 2 keeps
// 3.
StandardFunctions::StandardFunctions(const std::vector<TreeNode>& tree) : m_tree(tree), m_end(tree.size()) {
    // Records are in document order, so a node's descendants follow it; its last one is found by
    // handing each record's end up to its parent, from the last record back.
    for (std::size_t i = tree.size(); i-- > 0;) {
        m_end[i] = std::max(m_end[i], static_cast<int>(i) + 1);
        const int parent = tree[i].parent;
        // A parent must come before its child, so its end is complete by the time the loop reaches
        // it. Other indices are ignored.
        if (parent >= 0 && static_cast<std::size_t>(parent) < i)
            m_end[parent] = std::max(m_end[parent], m_end[i]);
    }
}

void StandardFunctions::install(xmlXPathContext* ctx) {
    // libxml2 keeps the bare pointer, so this object must stay alive and in place while the
    // context evaluates expressions.
    xmlXPathRegisterFuncLookup(ctx, lookup, this);
}

std::string StandardFunctions::string_value(const xmlNode* node) const {
    if (node == nullptr)
        return {};
    if (node->type == XML_NAMESPACE_DECL) {
        const xmlChar* href = reinterpret_cast<const xmlNs*>(node)->href;
        return href != nullptr ? reinterpret_cast<const char*>(href) : "";
    }
    const int index = record_index(node->_private);
    std::size_t first = 0, last = m_tree.size(); // the document node of a detached tree holds all records
    if (index >= 0 && static_cast<std::size_t>(index) < m_tree.size()) {
        const TreeNode& record = m_tree[index];
        // Attributes, text, comments and processing instructions have their own value; only
        // elements and documents gather theirs from descendants.
        if (record.kind != 1 && record.kind != 9)
            return record.value;
        first = static_cast<std::size_t>(index) + 1;
        // The subtree is one unbroken run of records, so no recursion is needed. Attributes,
        // comments and processing instructions inside it are skipped below: text "a", a comment
        // and a child holding "b" give "ab".
        last = static_cast<std::size_t>(m_end[index]);
    } else if (node->type != XML_DOCUMENT_NODE) {
        // A node with no record, other than a document node, has empty text.
        return {};
    }
    std::string text;
    for (std::size_t i = first; i < last; ++i)
        if (m_tree[i].kind == 3 || m_tree[i].kind == 4)
            text += m_tree[i].value;
    return text;
}

} // namespace pexalo::standin::xpath
