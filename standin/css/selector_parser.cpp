#include "standin/css/selectors.h"

#include <algorithm>
#include <cctype>

namespace pexalo::standin::css {

namespace {

using Kind = SimpleSelector::Kind;
using Match = SimpleSelector::Match;

// ---- parsing --------------------------------------------------------------------------------------------

class SelectorParser {
public:
    SelectorParser(const Source& source, const NamespaceMap* ns) : m_source(source), m_ns(ns) {}

    bool list(const Components& values, std::vector<ComplexSelector>& out) {
        Components part;
        auto flush = [&] {
            ComplexSelector complex;
            if (!this->complex(trim(std::move(part)), complex))
                return false;
            out.push_back(std::move(complex));
            part.clear();
            return true;
        };
        for (const ComponentValue& cv : values) {
            if (cv.is(TokenType::Comma)) {
                if (!flush())
                    return false;
            } else {
                part.push_back(cv);
            }
        }
        return flush();
    }

private:
    struct Cursor {
        const Components& values;
        std::size_t pos = 0;
        bool at_end() const { return pos >= values.size(); }
        const ComponentValue& peek(std::size_t ahead = 0) const {
            static const ComponentValue kEnd{};
            return pos + ahead < values.size() ? values[pos + ahead] : kEnd;
        }
        bool skip_whitespace() {
            bool any = false;
            while (!at_end() && peek().is_whitespace()) {
                ++pos;
                any = true;
            }
            return any;
        }
    };

    // The arguments of :has(): selectors that may start with a combinator, relative to an anchor. They
    // hold no pseudo-element and no :has() of their own.
    bool relative_list(const Components& values, std::vector<ComplexSelector>& out) {
        if (m_in_has)
            return false;
        m_in_has = true;
        Components part;
        bool ok = true;
        auto flush = [&] {
            Components p = trim(std::move(part));
            part.clear();
            Combinator comb = Combinator::Descendant;
            if (!p.empty() && (p[0].is_delim('>') || p[0].is_delim('+') || p[0].is_delim('~'))) {
                comb = p[0].is_delim('>')   ? Combinator::Child
                       : p[0].is_delim('+') ? Combinator::NextSibling
                                            : Combinator::SubsequentSibling;
                p = trim(Components(p.begin() + 1, p.end()));
            }
            ComplexSelector c;
            if (!complex(p, c) || c.has_pseudo_element())
                return false;
            SimpleSelector anchor;
            anchor.kind = SimpleSelector::Kind::Anchor;
            c.compounds.insert(c.compounds.begin(), CompoundSelector{{anchor}});
            c.combinators.insert(c.combinators.begin(), comb);
            out.push_back(std::move(c));
            return true;
        };
        for (const ComponentValue& cv : values) {
            if (cv.is(TokenType::Comma)) {
                if (!(ok = flush()))
                    break;
            } else {
                part.push_back(cv);
            }
        }
        ok = ok && flush();
        m_in_has = false;
        return ok;
    }

    bool complex(const Components& values, ComplexSelector& out) {
        if (values.empty())
            return false;
        Cursor in{values};
        CompoundSelector first;
        if (!compound(in, first))
            return false;
        out.compounds.push_back(std::move(first));
        while (true) {
            bool space = in.skip_whitespace();
            if (in.at_end())
                return true;
            Combinator comb = Combinator::Descendant;
            const ComponentValue& cv = in.peek();
            if (cv.is_delim('>'))
                comb = Combinator::Child;
            else if (cv.is_delim('+'))
                comb = Combinator::NextSibling;
            else if (cv.is_delim('~'))
                comb = Combinator::SubsequentSibling;
            else if (!space)
                return false;
            if (comb != Combinator::Descendant) {
                ++in.pos;
                in.skip_whitespace();
            }
            CompoundSelector next;
            if (!compound(in, next))
                return false;
            out.combinators.push_back(comb);
            out.compounds.push_back(std::move(next));
        }
    }

    static bool is_name_or_star(const ComponentValue& cv) {
        return cv.is(TokenType::Ident) || cv.is_delim('*');
    }

    // A namespace prefix before "|": true when one was read into `ns`/`given`; false with `failed` set
    // when the prefix is unknown.
    bool namespace_prefix(Cursor& in, std::optional<std::string>& ns, bool& given, bool& failed,
                          std::optional<std::string>& prefix) {
        const ComponentValue& a = in.peek();
        if (a.is_delim('|') && is_name_or_star(in.peek(1))) {
            ns = std::string();
            given = true;
            prefix = std::string();
            in.pos += 1;
            return true;
        }
        if (is_name_or_star(a) && in.peek(1).is_delim('|') && is_name_or_star(in.peek(2))) {
            given = true;
            prefix = a.is_delim('*') ? std::string("*") : a.token.value;
            if (a.is_delim('*')) {
                ns.reset();
            } else {
                const std::string* uri = m_ns ? m_ns->find(a.token.value) : nullptr;
                if (!uri) {
                    failed = true;
                    return false;
                }
                ns = *uri;
            }
            in.pos += 2;
            return true;
        }
        return false;
    }

    bool compound(Cursor& in, CompoundSelector& out) {
        bool failed = false;
        {
            std::optional<std::string> ns, prefix;
            bool given = false;
            namespace_prefix(in, ns, given, failed, prefix);
            if (failed)
                return false;
            const ComponentValue& cv = in.peek();
            if (is_name_or_star(cv)) {
                SimpleSelector s;
                s.kind = cv.is_delim('*') ? Kind::Universal : Kind::Type;
                s.name = cv.token.value;
                if (given) {
                    s.ns = ns;
                    s.ns_given = true;
                    s.prefix = prefix;
                } else if (m_ns && m_ns->default_ns) {
                    s.ns = m_ns->default_ns;
                    s.ns_given = true;
                }
                out.parts.push_back(std::move(s));
                ++in.pos;
            } else if (given) {
                return false;
            }
        }
        bool pseudo_element = false;
        while (!in.at_end()) {
            const ComponentValue& cv = in.peek();
            SimpleSelector s;
            if (cv.is(TokenType::Hash) && !pseudo_element) {
                if (!cv.token.id)
                    return false;
                s.kind = Kind::Id;
                s.name = cv.token.value;
                in.pos += 1;
            } else if (cv.is_delim('.') && !pseudo_element) {
                if (!in.peek(1).is(TokenType::Ident))
                    return false;
                s.kind = Kind::Class;
                s.name = in.peek(1).token.value;
                in.pos += 2;
            } else if (cv.is_block(TokenType::LeftBracket) && !pseudo_element) {
                if (!attribute(cv.children, s))
                    return false;
                in.pos += 1;
            } else if (cv.is(TokenType::Colon)) {
                bool element = in.peek(1).is(TokenType::Colon);
                in.pos += element ? 2 : 1;
                if (!pseudo(in, element, s))
                    return false;
                if (s.kind == Kind::PseudoElement) {
                    if (pseudo_element)
                        return false;
                    pseudo_element = true;
                } else if (pseudo_element && !user_action(s.name)) {
                    return false;
                }
            } else {
                break;
            }
            out.parts.push_back(std::move(s));
        }
        return !out.parts.empty();
    }

    static bool user_action(const std::string& name) {
        return name == "hover" || name == "active" || name == "focus";
    }

    bool attribute(const Components& values, SimpleSelector& s) {
        Cursor in{values};
        s.kind = Kind::Attribute;
        in.skip_whitespace();
        bool failed = false, given = false;
        std::optional<std::string> ns = std::string();
        if (!namespace_prefix(in, ns, given, failed, s.prefix) && failed)
            return false;
        if (!in.peek().is(TokenType::Ident))
            return false;
        s.name = in.peek().token.value;
        s.ns = ns;
        s.ns_given = given;
        ++in.pos;
        in.skip_whitespace();
        if (in.at_end())
            return true;
        const ComponentValue& op = in.peek();
        if (op.is_delim('=')) {
            s.match = Match::Equals;
            in.pos += 1;
        } else if (in.peek(1).is_delim('=') && op.kind == ComponentValue::Kind::Token &&
                   op.token.is(TokenType::Delim) && op.token.value.size() == 1) {
            switch (op.token.value[0]) {
            case '~':
                s.match = Match::Includes;
                break;
            case '|':
                s.match = Match::DashMatch;
                break;
            case '^':
                s.match = Match::Prefix;
                break;
            case '$':
                s.match = Match::Suffix;
                break;
            case '*':
                s.match = Match::Substring;
                break;
            default:
                return false;
            }
            in.pos += 2;
        } else {
            return false;
        }
        in.skip_whitespace();
        const ComponentValue& value = in.peek();
        if (!value.is(TokenType::Ident) && !value.is(TokenType::String))
            return false;
        s.value = value.token.value;
        ++in.pos;
        in.skip_whitespace();
        if (!in.at_end() && in.peek().is(TokenType::Ident)) {
            std::string flag = ascii_lower(in.peek().token.value);
            if (flag != "i" && flag != "s")
                return false;
            s.ignore_case = flag == "i";
            s.case_flag = true;
            ++in.pos;
            in.skip_whitespace();
        }
        return in.at_end();
    }

    bool pseudo(Cursor& in, bool element, SimpleSelector& s) {
        const ComponentValue& cv = in.peek();
        if (!cv.is(TokenType::Ident) && !cv.is_function())
            return false;
        s.name = ascii_lower(cv.token.value);
        ++in.pos;
        static const char* const kLegacyElements[] = {"before", "after", "first-line", "first-letter"};
        bool legacy = std::find(std::begin(kLegacyElements), std::end(kLegacyElements), s.name) !=
                      std::end(kLegacyElements);
        if (element || (legacy && !cv.is_function())) {
            s.kind = Kind::PseudoElement;
            return !cv.is_function() && is_pseudo_element(s.name);
        }
        s.kind = Kind::PseudoClass;
        if (!cv.is_function()) {
            static const char* const kClasses[] = {
                "root",          "empty",         "first-child",  "last-child", "only-child",
                "first-of-type", "last-of-type",  "only-of-type", "scope",      "link",
                "visited",       "any-link",      "hover",        "active",     "focus",
                "focus-within",  "focus-visible", "target",       "checked",    "enabled",
                "disabled",      "indeterminate", "defined"};
            return std::find(std::begin(kClasses), std::end(kClasses), s.name) != std::end(kClasses);
        }
        const Components& args = cv.children;
        if (s.name == "not" || s.name == "is" || s.name == "where" || s.name == "matches") {
            if (s.name == "matches")
                s.name = "is";
            return list(trim(args), s.arguments);
        }
        if (s.name == "has")
            return relative_list(trim(args), s.arguments);
        if (s.name == "nth-child" || s.name == "nth-last-child" || s.name == "nth-of-type" ||
            s.name == "nth-last-of-type")
            return nth(args, s);
        if (s.name == "lang") {
            Components a = trim(args);
            if (a.size() != 1 || !(a[0].is(TokenType::Ident) || a[0].is(TokenType::String)))
                return false;
            s.value = a[0].token.value;
            return true;
        }
        return false;
    }

    bool nth(const Components& args, SimpleSelector& s) {
        std::size_t of = args.size();
        bool of_allowed = s.name == "nth-child" || s.name == "nth-last-child";
        for (std::size_t i = 0; i < args.size(); ++i)
            if (args[i].is(TokenType::Ident) && iequals(args[i].token.value, "of")) {
                of = i;
                break;
            }
        if (of != args.size()) {
            if (!of_allowed)
                return false;
            Components rest(args.begin() + std::ptrdiff_t(of) + 1, args.end());
            if (!list(trim(rest), s.arguments))
                return false;
        }
        std::string text;
        for (const ComponentValue& cv : trim(Components(args.begin(), args.begin() + std::ptrdiff_t(of)))) {
            if (cv.kind != ComponentValue::Kind::Token)
                return false;
            text += cv.is_whitespace() ? std::string(" ") : std::string(m_source.slice(cv.begin, cv.end));
        }
        return parse_an_b(ascii_lower(text), s.a, s.b);
    }

    static bool parse_an_b(const std::string& t, long& a, long& b) {
        if (t == "odd") {
            a = 2, b = 1;
            return true;
        }
        if (t == "even") {
            a = 2, b = 0;
            return true;
        }
        std::size_t p = 0;
        auto digits = [&](long& out) {
            std::size_t start = p;
            long v = 0;
            while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) {
                v = std::min(v * 10 + (t[p] - '0'), 1000000000L);
                ++p;
            }
            out = v;
            return p > start;
        };
        long sign = 1;
        if (p < t.size() && (t[p] == '+' || t[p] == '-'))
            sign = t[p++] == '-' ? -1 : 1;
        long n = 0;
        bool has_digits = digits(n);
        if (p < t.size() && t[p] == 'n') {
            ++p;
            a = sign * (has_digits ? n : 1);
            b = 0;
            if (p < t.size() && t[p] == ' ')
                ++p;
            if (p == t.size())
                return true;
            if (t[p] != '+' && t[p] != '-')
                return false;
            long bsign = t[p++] == '-' ? -1 : 1;
            if (p < t.size() && t[p] == ' ')
                ++p;
            long bv = 0;
            if (!digits(bv) || p != t.size())
                return false;
            b = bsign * bv;
            return true;
        }
        if (!has_digits || p != t.size())
            return false;
        a = 0;
        b = sign * n;
        return true;
    }

    const Source& m_source;
    const NamespaceMap* m_ns;
    bool m_in_has = false;
};

Specificity list_max(const std::vector<ComplexSelector>& list) {
    Specificity best{0, 0, 0};
    for (const ComplexSelector& c : list)
        best = std::max(best, c.specificity());
    return best;
}

void add(Specificity& to, const Specificity& s) {
    for (int i = 0; i < 3; ++i)
        to[std::size_t(i)] += s[std::size_t(i)];
}

} // namespace

bool is_pseudo_element(std::string_view name) {
    static constexpr std::string_view kElements[] = {"before",      "after",     "first-line", "first-letter",
                                                     "placeholder", "selection", "marker",     "backdrop"};
    return std::find(std::begin(kElements), std::end(kElements), name) != std::end(kElements);
}

const std::string* NamespaceMap::find(const std::string& prefix) const {
    for (const auto& [p, uri] : prefixes)
        if (p == prefix)
            return &uri;
    return nullptr;
}

Specificity ComplexSelector::specificity() const {
    Specificity s{0, 0, 0};
    for (const CompoundSelector& c : compounds)
        for (const SimpleSelector& p : c.parts) {
            switch (p.kind) {
            case Kind::Id:
                s[0] += 1;
                break;
            case Kind::Class:
            case Kind::Attribute:
                s[1] += 1;
                break;
            case Kind::Type:
            case Kind::PseudoElement:
                s[2] += 1;
                break;
            case Kind::Universal:
            case Kind::Anchor:
                break;
            case Kind::PseudoClass:
                if (p.name == "where")
                    break;
                if (p.name == "not" || p.name == "is" || p.name == "has") {
                    add(s, list_max(p.arguments));
                    break;
                }
                s[1] += 1;
                if (!p.arguments.empty())
                    add(s, list_max(p.arguments));
                break;
            }
        }
    return s;
}

bool ComplexSelector::has_pseudo_element() const {
    for (const SimpleSelector& p : compounds.back().parts)
        if (p.kind == Kind::PseudoElement)
            return true;
    return false;
}

namespace {

void write_list(const std::vector<ComplexSelector>& list, std::string& out);

std::string an_b_text(long a, long b) {
    if (a == 0)
        return std::to_string(b);
    std::string text = a == 1 ? "n" : a == -1 ? "-n" : std::to_string(a) + "n";
    if (b > 0)
        text += "+" + std::to_string(b);
    else if (b < 0)
        text += std::to_string(b);
    return text;
}

void write_prefix(const SimpleSelector& s, std::string& out) {
    if (s.prefix)
        out += (*s.prefix == "*" ? std::string("*") : serialize_identifier(*s.prefix)) + "|";
}

void write_simple(const SimpleSelector& s, bool alone, std::string& out) {
    static constexpr const char* kOperators[] = {"", "=", "~=", "|=", "^=", "$=", "*="};
    switch (s.kind) {
    case Kind::Type:
        write_prefix(s, out);
        out += serialize_identifier(s.name);
        break;
    case Kind::Universal:
        // A universal selector among others is left out, unless a prefix makes it say something.
        if (alone || s.prefix) {
            write_prefix(s, out);
            out += '*';
        }
        break;
    case Kind::Id:
        out += "#" + serialize_identifier(s.name);
        break;
    case Kind::Class:
        out += "." + serialize_identifier(s.name);
        break;
    case Kind::Attribute:
        out += '[';
        write_prefix(s, out);
        out += serialize_identifier(s.name);
        if (s.match != Match::Exists) {
            out += kOperators[std::size_t(s.match)] + serialize_string(s.value);
            if (s.case_flag)
                out += s.ignore_case ? " i" : " s";
        }
        out += ']';
        break;
    case Kind::PseudoElement:
        out += "::" + serialize_identifier(s.name);
        break;
    case Kind::PseudoClass:
        out += ":" + serialize_identifier(s.name);
        if (s.name == "lang") {
            out += "(" + serialize_identifier(s.value) + ")";
        } else if (s.name.rfind("nth-", 0) == 0) {
            out += "(" + an_b_text(s.a, s.b);
            if (!s.arguments.empty()) {
                out += " of ";
                write_list(s.arguments, out);
            }
            out += ")";
        } else if (s.name == "not" || s.name == "is" || s.name == "where" || s.name == "has") {
            out += "(";
            write_list(s.arguments, out);
            out += ")";
        }
        break;
    case Kind::Anchor:
        break;
    }
}

void write_complex(const ComplexSelector& c, std::string& out) {
    static constexpr const char* kCombinators[] = {" ", " > ", " + ", " ~ "};
    for (std::size_t i = 0; i < c.compounds.size(); ++i) {
        const auto& parts = c.compounds[i].parts;
        bool anchor = parts.size() == 1 && parts[0].kind == Kind::Anchor;
        if (i > 0) {
            // After the anchor of a relative selector only a combinator other than the descendant one shows.
            std::string comb = kCombinators[std::size_t(c.combinators[i - 1])];
            out += i == 1 && c.compounds[0].parts[0].kind == Kind::Anchor
                       ? (comb == " " ? "" : comb.substr(1))
                       : comb;
        }
        if (!anchor)
            for (const SimpleSelector& s : parts)
                write_simple(s, parts.size() == 1, out);
    }
}

void write_list(const std::vector<ComplexSelector>& list, std::string& out) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ", ";
        write_complex(list[i], out);
    }
}

} // namespace

std::string serialize_selectors(const SelectorList& list) {
    std::string out;
    write_list(list.selectors, out);
    return out;
}

std::unique_ptr<SelectorList> parse_selectors(const Source& source, const Components& values,
                                              const NamespaceMap* ns) {
    if (any_too_deep(values))
        return nullptr;
    auto list = std::make_unique<SelectorList>();
    if (!SelectorParser(source, ns).list(trim(values), list->selectors))
        return nullptr;
    return list;
}

std::unique_ptr<SelectorList> parse_selectors(std::string_view text, const NamespaceMap* ns) {
    Parser parser(text);
    return parse_selectors(parser.source(), parser.component_values(), ns);
}

} // namespace pexalo::standin::css
