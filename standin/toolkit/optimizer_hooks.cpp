// The SVG optimizer and its options. Every switch is on by default.
#include "standin/runtime/marshal.h"
#include "standin/toolkit/optimizer.h"
#include "standin_api/svg.toolkit.optimizers/SVGOptimizationOptions.h"
#include "standin_api/svg.toolkit.optimizers/SVGOptimizer.h"

using namespace pexalo::standin;
using namespace pexalo::standin::toolkit;
namespace hook = pexalo::hooks::svg_toolkit_optimizers;

namespace {

Held<OptimizationOptions> options(ClrHandle h) {
    return unwrap<OptimizationOptions>(h);
}

void run(ClrHandle document, const OptimizationOptions& o) {
    auto doc = unwrap_or_null<dom::Document>(document);
    if (!doc)
        throw_null("document");
    optimize(*doc, o);
}

} // namespace

#define BOOL_OPTION(Name, field)                                                                             \
    bool hook::SVGOptimizationOptions_get_##Name(ClrHandle self) {                                           \
        return options(self)->field;                                                                         \
    }                                                                                                        \
    void hook::SVGOptimizationOptions_set_##Name(ClrHandle self, bool value) {                               \
        options(self)->field = value;                                                                        \
    }

ClrHandle hook::SVGOptimizationOptions_ctor_000_SVGOptimizationOptions() {
    return make_handle(std::make_shared<OptimizationOptions>());
}
BOOL_OPTION(CollapseGroups, collapse_groups)
BOOL_OPTION(RemoveDescriptions, remove_descriptions)
BOOL_OPTION(RemoveEmptyAttributes, remove_empty_attributes)
BOOL_OPTION(RemoveEmptyContainers, remove_empty_containers)
BOOL_OPTION(RemoveEmptyText, remove_empty_text)
BOOL_OPTION(RemoveHiddenElements, remove_hidden_elements)
BOOL_OPTION(RemoveMetadata, remove_metadata)
BOOL_OPTION(RemoveUnusedNamespaces, remove_unused_namespaces)
BOOL_OPTION(RemoveUnusedDefs, remove_unused_defs)
BOOL_OPTION(RemoveUselessStrokeAndFill, remove_useless_stroke_and_fill)
BOOL_OPTION(CleanListOfValues, clean_list_of_values)
BOOL_OPTION(RemoveIndentsAndLineBreaks, remove_indents_and_line_breaks)
ClrHandle hook::SVGOptimizationOptions_get_PathOptimizationOptions(ClrHandle self) {
    return make_handle(options(self)->paths);
}
void hook::SVGOptimizationOptions_set_PathOptimizationOptions(ClrHandle self, ClrHandle value) {
    options(self)->paths = unwrap_or_null<PathOptimizationOptions>(value);
}

void hook::SVGOptimizer_call_000_Optimize(ClrHandle document) {
    run(document, OptimizationOptions());
}
void hook::SVGOptimizer_call_001_Optimize(ClrHandle document, ClrHandle options) {
    auto given = unwrap_or_null<OptimizationOptions>(options);
    run(document, given ? *given : OptimizationOptions());
}
