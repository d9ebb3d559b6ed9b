// The controls of the tree's test hooks, reached by the test module through dlsym; left out of a build
// without tests.
#include "standin/dom/document.h"
#include "standin/dom/node.h"

#define PEXALO_TESTCTL extern "C" __attribute__((visibility("default")))

PEXALO_TESTCTL long pexalo_testctl_pinned_trees() {
    return static_cast<long>(pexalo::standin::dom::pinned_tree_count());
}

PEXALO_TESTCTL long pexalo_testctl_live_documents() {
    return static_cast<long>(pexalo::standin::dom::Document::live_count());
}
