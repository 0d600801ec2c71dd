#pragma once
// The level author's reference of the component registry: every class with its summary, its
// fields (type, default, authored or read-only, meaning) and operations, then the records its
// fields use. `brickhop --list-components` prints it; docs/components.md is that output.
#include <string>
#include <vector>

#include "engine/Registry.h"

namespace bh {

// Markdown. `problems` (when given) receives what the reference cannot say: a class without a
// summary, a field or an operation without a meaning.
std::string componentReference(const Registry& registry, std::vector<std::string>* problems = nullptr);

// A value as the reference shows it: compact JSON, floats in their shortest form (0.1, not
// 0.10000000149011612).
std::string referenceValue(const Json& value);

}  // namespace bh
