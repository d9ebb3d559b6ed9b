// Everything a generated type file uses: the call engine, results, converters of the bridge and the
// builtins of each kind of type.
#pragma once

#include "bridge/convert/byref.h"
#include "bridge/convert/bytes.h"
#include "bridge/convert/datetime.h"
#include "bridge/convert/interim_arg_builder.h"
#include "bridge/convert/nullable.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"
#include "bridge/convert/variant.h"
#include "bridge/objects/clr_object.h"
#include "bridge/templates/byref_call.h"
#include "bridge/templates/call.h"
#include "bridge/templates/ready.h"
#include "bridge/templates/results.h"
#include "bridge/templates/types.h"
#include "modules/external.h"

#include <string>
