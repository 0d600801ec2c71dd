#pragma once
// A component that an actor watches without knowing its class, since the class lives in a layer
// above (the level's flag, watched by a hazard). As a registered state it reads like any other
// component reference, "Flag0/Flag"; it is the game's to set, never a scene file's.
#include "engine/Registry.h"

namespace bh {

struct SeenComponent {
  const Component* component = nullptr;
};

template <>
struct FieldCodec<SeenComponent> {
  static const char* typeName() { return "object with a component"; }
  static void read(SeenComponent&, const Json&, LoadContext& ctx) { ctx.fail("is kept by the game and cannot be set"); }
  static Json write(const SeenComponent& v) { return detail::componentRefJson(v.component); }
};

}  // namespace bh
