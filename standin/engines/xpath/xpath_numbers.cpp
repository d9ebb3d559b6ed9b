#include "standin/engines/xpath/xpath_numbers.h"

#include "standin/runtime/decimal.h"

#include <libxml/xpathInternals.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace pexalo::standin::xpath {

std::string number_text(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";
    // Fixed notation with the fewest digits that read back as the value: no exponent, no trailing zeros,
    // and no point for an integer. The longest, the smallest subnormal, takes 327 characters.
    char buffer[400];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return written.ec == std::errc{} ? std::string(buffer, written.ptr) : "NaN";
}

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t digits_from(std::string_view text, std::size_t p) {
    std::size_t q = p;
    while (q < text.size() && text[q] >= '0' && text[q] <= '9')
        ++q;
    return q - p;
}

} // namespace

double text_number(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t whole = digits_from(text, 0);
    std::size_t end = whole, fraction = 0;
    if (end < text.size() && text[end] == '.') {
        fraction = digits_from(text, end + 1);
        end += 1 + fraction;
    }
    if (end != text.size() || whole + fraction == 0)
        return nan;
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (read_decimal(first, last, value).ec != std::errc{})
        value = std::numeric_limits<double>::infinity(); // the nearest double to a number beyond the range
    return negative ? -value : value;
}

namespace {

double number_of(xmlXPathObject* object) {
    switch (object->type) {
    case XPATH_NUMBER:
        return object->floatval;
    case XPATH_BOOLEAN:
        return object->boolval ? 1 : 0;
    case XPATH_STRING:
        return text_number(object->stringval != nullptr ? reinterpret_cast<const char*>(object->stringval)
                                                        : "");
    case XPATH_NODESET:
    case XPATH_XSLT_TREE: {
        xmlChar* text = xmlXPathCastNodeSetToString(object->nodesetval);
        const double value =
            text != nullptr ? text_number(reinterpret_cast<const char*>(text)) : std::nan("");
        xmlFree(text);
        return value;
    }
    default:
        return xmlXPathCastToNumber(object);
    }
}

// A core function and the conversions of its arguments, one letter each, the last repeated for the rest:
// 'S' makes a number a string, 'N' makes anything a number; whatever else the function converts, libxml2
// converts without numbers being written or read.
struct Standard {
    const char* name;
    xmlXPathFunction builtin;
    const char* arguments;
};

constexpr std::array kStandard{
    Standard{"string", xmlXPathStringFunction, "S"},
    Standard{"concat", xmlXPathConcatFunction, "S"},
    Standard{"starts-with", xmlXPathStartsWithFunction, "S"},
    Standard{"contains", xmlXPathContainsFunction, "S"},
    Standard{"substring-before", xmlXPathSubstringBeforeFunction, "S"},
    Standard{"substring-after", xmlXPathSubstringAfterFunction, "S"},
    Standard{"substring", xmlXPathSubstringFunction, "SN"},
    Standard{"string-length", xmlXPathStringLengthFunction, "S"},
    Standard{"normalize-space", xmlXPathNormalizeFunction, "S"},
    Standard{"translate", xmlXPathTranslateFunction, "S"},
    Standard{"lang", xmlXPathLangFunction, "S"},
    Standard{"id", xmlXPathIdFunction, "S"},
    Standard{"number", xmlXPathNumberFunction, "N"},
    Standard{"floor", xmlXPathFloorFunction, "N"},
    Standard{"ceiling", xmlXPathCeilingFunction, "N"},
    Standard{"round", xmlXPathRoundFunction, "N"},
};

// Replaces the arguments on the stack by their converted values, then runs libxml2's function.
void call(const Standard& f, xmlXPathParserContext* ctxt, int nargs) {
    if (nargs == 0 && std::strcmp(f.name, "number") == 0) {
        // number() is number(.)
        valuePush(ctxt, xmlXPathNewNodeSet(ctxt->context->node));
        nargs = 1;
    }
    if (nargs < 0 || ctxt->valueNr < nargs) {
        f.builtin(ctxt, nargs); // which reports the arity
        return;
    }
    const int base = ctxt->valueNr - nargs;
    const std::size_t letters = std::strlen(f.arguments);
    for (int i = 0; i < nargs; ++i) {
        xmlXPathObject*& slot = ctxt->valueTab[base + i];
        const char cast = f.arguments[std::min<std::size_t>(std::size_t(i), letters - 1)];
        xmlXPathObject* made = nullptr;
        if (cast == 'S' && slot->type == XPATH_NUMBER)
            made = xmlXPathNewCString(number_text(slot->floatval).c_str());
        else if (cast == 'N' && slot->type != XPATH_NUMBER)
            made = xmlXPathNewFloat(number_of(slot));
        else
            continue;
        if (made == nullptr) {
            xmlXPathErr(ctxt, XPATH_MEMORY_ERROR);
            return;
        }
        xmlXPathFreeObject(slot);
        slot = made;
    }
    if (nargs > 0)
        ctxt->value = ctxt->valueTab[ctxt->valueNr - 1];
    f.builtin(ctxt, nargs);
}

template <std::size_t I> void standard(xmlXPathParserContext* ctxt, int nargs) {
    call(kStandard[I], ctxt, nargs);
}

// sum() adds the number of each node's string value.
void sum(xmlXPathParserContext* ctxt, int nargs) {
    if (nargs != 1) {
        xmlXPathErr(ctxt, XPATH_INVALID_ARITY);
        return;
    }
    if (ctxt->valueNr < 1) {
        xmlXPathErr(ctxt, XPATH_STACK_ERROR);
        return;
    }
    xmlXPathObject* set = valuePop(ctxt);
    if (set->type != XPATH_NODESET && set->type != XPATH_XSLT_TREE) {
        xmlXPathFreeObject(set);
        xmlXPathErr(ctxt, XPATH_INVALID_TYPE);
        return;
    }
    double total = 0;
    if (set->nodesetval != nullptr)
        for (int i = 0; i < set->nodesetval->nodeNr; ++i) {
            xmlChar* text = xmlXPathCastNodeToString(set->nodesetval->nodeTab[i]);
            total += text != nullptr ? text_number(reinterpret_cast<const char*>(text)) : std::nan("");
            xmlFree(text);
        }
    xmlXPathFreeObject(set);
    valuePush(ctxt, xmlXPathNewFloat(total));
}

template <std::size_t... I> constexpr auto replacements(std::index_sequence<I...>) {
    return std::array<xmlXPathFunction, sizeof...(I)>{&standard<I>...};
}
constexpr auto kReplacements = replacements(std::make_index_sequence<kStandard.size()>());

xmlXPathFunction lookup(void*, const xmlChar* name, const xmlChar* ns_uri) {
    if (ns_uri != nullptr || name == nullptr)
        return nullptr;
    const char* n = reinterpret_cast<const char*>(name);
    if (std::strcmp(n, "sum") == 0)
        return sum;
    for (std::size_t i = 0; i < kStandard.size(); ++i)
        if (std::strcmp(n, kStandard[i].name) == 0)
            return kReplacements[i];
    return nullptr;
}

} // namespace

void use_standard_numbers(xmlXPathContext* ctx) {
    xmlXPathRegisterFuncLookup(ctx, lookup, nullptr);
}

} // namespace pexalo::standin::xpath
