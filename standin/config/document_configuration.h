// The configuration a document was made with. Documents keep it here rather than in the tree, so that the
// tree knows nothing of configurations; it lives as long as the document.
#pragma once

#include "standin/config/configuration.h"

namespace pexalo::standin::config {

void attach(const Object& document, std::shared_ptr<Configuration> configuration);
// The configuration given to the document, or null.
std::shared_ptr<Configuration> configuration_of(const Object& document);

} // namespace pexalo::standin::config
