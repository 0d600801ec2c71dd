#pragma once
// Load checks that look inside a template an enemy creates (a spawner's kind, a launcher's
// torpedo): whether it carries a given component, following templates made from templates.
#include <string>

#include "engine/Loader.h"

namespace bh {

// The description of component `cls` in template `t`; null when it has none.
const Json* templateComponent(Engine& engine, const Template& t, const std::string& cls);

}  // namespace bh
