// What the collection wrappers use of the rest of the bridge.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/frame.h"
#include "bridge/builtins/type_record.h"
#include "bridge/convert/variant.h"
#include "bridge/core/args.h"
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"
