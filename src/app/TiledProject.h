#pragma once
// The level author's Tiled project, printed from the component registry and the templates so
// that it never falls behind them (tools/tiled_project.sh writes assets/brickhop.tiled-project
// and assets/brickhop-objecttypes.xml; the test tiled.project checks them).
//
// Tiled 1.8 keeps the two apart: the project holds the custom property types (a class per
// component and per record with its authored fields and their defaults, an enum per field that
// is one of a few names), and names an object types file, which gives each template an object
// type whose properties are the "Class.field" overrides a map object may set, with the
// template's own values as defaults. A map object whose type is a template's name then shows
// every field of that template at hand.
#include <string>

#include "engine/Registry.h"

namespace bh {

inline constexpr const char* kTiledObjectTypesFile = "brickhop-objecttypes.xml";

// The project file (JSON, Tiled 1.8's keys), meant to lie in the asset root: its folder is
// maps/ and its object types file kTiledObjectTypesFile beside it.
std::string tiledProject(const Registry& registry);

// The object types file (Tiled's XML): one type per template under assetRoot/templates, in
// name order. Throws LoadError naming the file when a template cannot be read or names a class
// the registry does not know.
std::string tiledObjectTypes(const Registry& registry, const std::string& assetRoot);

}  // namespace bh
