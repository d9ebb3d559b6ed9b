// The SVG optimizer: rewrites a document in place, smaller, drawing the same picture. Each switch does
// one kind of change; anything that another part of the document could refer to (an element with an id,
// a namespace in use, text in elements that keep white space) is left alone.
#pragma once

#include "standin/dom/document.h"
#include "standin/toolkit/path_data.h"

#include <memory>

namespace pexalo::standin::toolkit {

class OptimizationOptions : public Object {
public:
    const TypeInfo& type() const override;
    bool collapse_groups = true;
    bool remove_descriptions = true;
    bool remove_empty_attributes = true;
    bool remove_empty_containers = true;
    bool remove_empty_text = true;
    bool remove_hidden_elements = true;
    bool remove_metadata = true;
    bool remove_unused_namespaces = true;
    bool remove_unused_defs = true;
    bool remove_useless_stroke_and_fill = true;
    bool clean_list_of_values = true;
    bool remove_indents_and_line_breaks = true;
    // Null leaves path data as it is.
    std::shared_ptr<PathOptimizationOptions> paths = std::make_shared<PathOptimizationOptions>();
};

void optimize(dom::Document& document, const OptimizationOptions& options);

} // namespace pexalo::standin::toolkit
