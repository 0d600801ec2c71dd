// Tiled maps: tile layers become merged static colliders and tile renderers, object layers place
// templates whose properties override fields.
#include "engine/GameObject.h"
#include "engine/LoaderBuilder.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace bh {

namespace loading {

// A missing property gives the fallback, but one that is present with the wrong type is an error.
// The string "false" is refused instead of being read as some default.
bool boolProperty(Builder& b, const TiledProperties& props, const char* name, bool fallback) {
  const TiledProperty* p = findProperty(props, name);
  if (!p) return fallback;
  if (!p->value.is_boolean()) b.fail("property " + qt(name) + " must be a bool, got " + p->value.dump());
  return p->value.get<bool>();
}

// Works like boolProperty. The fitsInt test comes before get<int>, so a number outside the range
// of int is reported, not cut down to a wrong value.
int intProperty(Builder& b, const TiledProperties& props, const char* name, int fallback) {
  const TiledProperty* p = findProperty(props, name);
  if (!p) return fallback;
  if (!detail::fitsInt(p->value)) b.fail("property " + qt(name) + " must be an int, got " + p->value.dump());
  return p->value.get<int>();
}

// Layers are handled in file order under one "Map" object. where_.file points into the loaded map,
// so the shared pointer must stay alive for as long as where_ refers to it.
void Builder::buildMap(const std::string& mapPath, Vec2 origin) {
  const std::shared_ptr<const TiledMap> read = loadTiledMap(session_.root(), mapPath);
  const TiledMap& m = *read;
  Restore r(*this);
  where_ = Where{};
  where_.file = &m.displayPath;
  GameObject* mapRoot = newObject("Map", nullptr);
  // Tile layers become children of this object and get the origin through it. Map objects have no
  // parent, so placeMapObject is handed the origin and adds it itself.
  mapRoot->transform().setLocalPosition({origin.x, origin.y, 0});
  for (const auto& L : m.layers) {
    Restore rl(*this);
    where_.object = "layer " + qt(L.name);
    if (L.kind == TiledLayer::Kind::Tiles) {
      buildTileLayer(m, L, mapRoot);
    } else {
      bool active = boolProperty(*this, L.properties, "active", true);
      for (const auto& obj : L.objects) placeMapObject(m, L, obj, origin, active);
    }
  }
}

// Reads the layer's settings and checks its cells before creating the layer object, then adds
// colliders, then renderers.
void Builder::buildTileLayer(const TiledMap& m, const TiledLayer& L, GameObject* mapRoot) {
  const bool collide = boolProperty(*this, L.properties, "collide", true);
  const bool trigger = boolProperty(*this, L.properties, "trigger", false);
  const int physicsLayer = intProperty(*this, L.properties, "physicsLayer", 8);
  const int sortingOrder = intProperty(*this, L.properties, "sortingOrder", 0);
  if (physicsLayer < 0 || physicsLayer > 31) fail("property \"physicsLayer\" must be 0-31, got " + std::to_string(physicsLayer));

  // Every used gid must belong to a tileset.
  for (int row = 0; row < L.height; ++row)
    for (int col = 0; col < L.width; ++col) {
      uint32_t gid = L.gids[static_cast<size_t>(row) * L.width + col];
      const TiledTileset* ts = m.tilesetFor(gid);
      // The mask leaves the tile number without its flag bits, and 0 is an empty cell. With
      // firstGid 5 and tileCount 4 a tileset holds 5 to 8, so gid 9 fails because 9 - 5 is not
      // below 4. A tileCount of 0 skips the upper limit.
      if ((gid & kTiledGidMask) && (!ts || (ts->tileCount > 0 && int(gid & kTiledGidMask) - ts->firstGid >= ts->tileCount)))
        fail("the tile at column " + std::to_string(col) + ", row " + std::to_string(row) + " has gid " +
             std::to_string(gid & kTiledGidMask) + ", which no tileset holds");
    }

  GameObject* lo = newObject(L.name.empty() ? "Tiles" : L.name, mapRoot);
  lo->setLayer(physicsLayer);
  // Pixels become tiles, one tile being one unit, and y changes sign because Tiled counts
  // downwards. An offsetY of 32 with 16-pixel tiles moves the layer to y = -2.
  lo->transform().setLocalPosition({float(L.offsetX / m.tileWidth), float(-L.offsetY / m.tileHeight), 0});

  if (collide) {
    std::vector<bool> solid(L.gids.size());
    // Decor tiles count as empty here, so they are drawn but get no collider.
    for (size_t i = 0; i < L.gids.size(); ++i) solid[i] = (L.gids[i] & kTiledGidMask) != 0 && !m.isDecor(L.gids[i]);
    auto rects = mergeTileRects(solid, L.width, L.height);
    const ClassInfo* box = Registry::instance().find("BoxCollider2D");
    // A missing collider class matters only if there is something solid, so a layer of empty or
    // decor tiles still loads without it.
    if (!rects.empty() && !box) fail("BoxCollider2D is not a registered component, so the tiles cannot collide");
    for (const auto& rc : rects) {
      Component& c = lo->addComponent(*box);
      Restore rr(*this);
      where_.field = "tiles at column " + std::to_string(rc.x) + ", row " + std::to_string(rc.y);
      // The offset is the rectangle's centre, with rows running down from the layer's origin. A
      // rectangle at column 2, row 3, 4 wide and 1 high gets offset (4, -3.5) and size (4, 1).
      readField(c, *box->field("offset"), Json::array({rc.x + rc.w / 2.0, -(rc.y + rc.h / 2.0)}), where_.field);
      readField(c, *box->field("size"), Json::array({rc.w, rc.h}), where_.field);
      if (trigger) readField(c, *box->field("isTrigger"), true, where_.field);
    }
  }

  // Drawing belongs to the renderer; without it (a build without rendering) the map still plays.
  const ClassInfo* tr = Registry::instance().find("TilemapRenderer");
  // The colliders are already in place at this point, so a hidden layer still collides.
  if (!tr || !L.visible) return;
  // One renderer per tileset the layer uses, each holding only its own tiles.
  std::vector<const TiledTileset*> used;
  for (uint32_t g : L.gids)
    if (const TiledTileset* ts = m.tilesetFor(g); ts && std::find(used.begin(), used.end(), ts) == used.end())
      used.push_back(ts);
  for (const TiledTileset* ts : used) {
    if (ts->image.empty()) fail("tileset " + qt(ts->name) + " has no single image, which a tile layer needs");
    Component& c = lo->addComponent(*tr);
    // The cells go in directly: a layer holds tens of thousands, too many for a trip through JSON.
    if (auto* r = dynamic_cast<TilemapRenderer*>(&c)) {
      r->gids.resize(L.gids.size());
      // Each renderer gets the full grid, so a cell keeps its index of row * width + column, and
      // cells of other tilesets are set to 0. The gid is copied unmasked, which keeps its flag
      // bits.
      for (size_t i = 0; i < L.gids.size(); ++i)
        r->gids[i] = m.tilesetFor(L.gids[i]) == ts ? static_cast<int32_t>(L.gids[i]) : 0;
    }
    const std::pair<const char*, Json> values[] = {
        {"width", L.width},           {"height", L.height},
        {"tileset", ts->image},   {"tileWidth", ts->tileWidth}, {"tileHeight", ts->tileHeight},
        {"columns", ts->columns}, {"firstGid", ts->firstGid},   {"tileCount", ts->tileCount},
        {"margin", ts->margin},   {"spacing", ts->spacing},     {"sortingOrder", sortingOrder},
    };
    // A value whose field the renderer class does not have is skipped without an error.
    for (const auto& [name, value] : values)
      if (const FieldInfo* f = tr->field(name)) readField(c, *f, value, "");
  }
}

// Turns a Tiled value into the JSON that the field's reader takes. Values that need no conversion
// pass through unchanged, and their type is left for readField to judge.
Json Builder::propertyValue(const TiledProperty& p, const FieldInfo& f) {
  const Json& v = p.value;
  if (p.type == "color") {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    unsigned a = 255, r = 0, g = 0, b = 0;
    // Alpha comes first in the eight-digit form but last in the result: "#80ff0000" gives red 1,
    // green 0, blue 0 and alpha 128/255. The six-digit form leaves a at 255, fully opaque.
    bool ok = (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &a, &r, &g, &b) == 4) ||
              (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3);
    if (!ok) fail("expected a colour \"#aarrggbb\", got " + v.dump());
    return Json::array({r / 255.0, g / 255.0, b / 255.0, a / 255.0});
  }
  if (p.type == "object") {
    if (!detail::fitsInt(v) || v.get<int>() < 0) fail("expected an object id, got " + v.dump());
    // Id 0 means no object and becomes null. Any other id, say 7, is returned as the text "map
    // object 7", with the number itself kept in tiledRef_.
    if (v.get<int>() == 0) return nullptr;
    tiledRef_ = v.get<int>();
    return "map object " + std::to_string(tiledRef_);
  }
  // A list or object can be typed into a string property: "[1, 2]" for a field that is not a
  // string is parsed into an array. A string field keeps such text as it stands.
  if (v.is_string() && f.typeName != std::string("string")) {
    std::string s = v.get<std::string>();
    auto b = s.find_first_not_of(" \t\r\n");
    if (b != std::string::npos && (s[b] == '[' || s[b] == '{')) {
      try {
        return parseJsonBounded(s, /*allowComments=*/false);
      } catch (const JsonTooDeep& e) {
        fail("the value looks like JSON but is not: " + std::string(e.what()));
      } catch (const Json::exception& e) {
        fail("the value looks like JSON but is not: " + std::string(e.what()));
      }
    }
  }
  return v;
}

// Later steps override earlier ones: the template is built, then placed, then sized from the
// rectangle, and the properties come last. An object without a class is ignored.
void Builder::placeMapObject(const TiledMap& m, const TiledLayer& L, const TiledObject& obj, Vec2 origin, bool active) {
  if (obj.cls.empty()) return;
  Restore r(*this);
  where_.object = "object " + std::to_string(obj.id) + (obj.name.empty() ? "" : " " + qt(obj.name));
  std::string err;
  TemplateEntry* e = session_.get(obj.cls, &err);
  if (!e) fail(err);
  if (tiledObjects_.count(obj.id)) fail("two map objects have id " + std::to_string(obj.id));
  GameObject* o = buildTemplateInstance(e->t, e->fullPath, nullptr);
  // buildTemplateInstance has left its own scope by now, so a new one rooted at the instance is
  // made current for the values read below.
  auto inner = std::make_shared<Scope>();
  inner->root = o;
  scope_ = inner;
  if (!obj.name.empty()) o->setName(obj.name);
  o->setMapObjectId(obj.id);

  // Tiled turns an object clockwise about its (x, y): the top-left corner of a rectangle, the
  // bottom-left corner of a tile object.
  double cx = 0, cy = 0;
  if (!obj.point) {
    cx = obj.width / 2;
    cy = obj.gid ? -obj.height / 2 : obj.height / 2;
  }
  // Rotates the offset from the anchor to the centre. A 32x16 rectangle at (64, 32) turned by 90
  // degrees has offset (16, 8), so its centre is (56, 48); with 16-pixel tiles that is (3.5, -3)
  // from the origin. A point has no offset and stays where it is.
  double th = obj.rotation * 3.14159265358979323846 / 180.0;
  double px = obj.x + L.offsetX + cx * std::cos(th) - cy * std::sin(th);
  double py = obj.y + L.offsetY + cx * std::sin(th) + cy * std::cos(th);
  Vec3 pos = o->transform().localPosition();
  o->transform().setLocalPosition(
      {origin.x + float(px / m.tileWidth), origin.y - float(py / m.tileHeight), pos.z});
  if (obj.rotation != 0) {
    Vec3 euler = o->transform().localEulerAngles();
    // Tiled's angles run clockwise and the engine's z angle the other way, hence the minus. The
    // template's own angle is kept: 30 with a Tiled rotation of 90 gives -60.
    o->transform().setLocalEulerAngles({euler.x, euler.y, euler.z - float(obj.rotation)});
  }
  if (!active) o->setActive(false);

  // Only a plain rectangle with an area resizes the collider, and only the first BoxCollider2D on
  // the root. With 16-pixel tiles, 48x16 becomes a size of 3 by 1.
  if (!obj.point && !obj.ellipse && !obj.gid && obj.width > 0 && obj.height > 0) {
    for (const auto& c : o->components()) {
      if (c->classInfo().name != "BoxCollider2D") continue;
      if (const FieldInfo* f = c->classInfo().field("size"))
        readField(*c, *f, Json::array({obj.width / m.tileWidth, obj.height / m.tileHeight}), "rectangle size");
      break;
    }
  }

  // A property of a component's class (Tiled's custom class types, which the project file
  // declares for every component) sets that component's fields one by one: "Enemy1" holding
  // {"speed": 2} is "Enemy1.speed" = 2.
  TiledProperties props;
  for (const auto& p : obj.properties) {
    if (p.type != "class") {
      props.push_back(p);
      continue;
    }
    if (!p.value.is_object()) {
      Restore rp(*this);
      where_.field = "property " + qt(p.name);
      fail("a class property must hold an object of fields, got " + p.value.dump());
    }
    for (const auto& [member, v] : p.value.items()) {
      TiledProperty field;
      field.name = p.name + "." + member;
      // Integers are tested before numbers in general, since an integer is also a number. Only one
      // level is unfolded: a member that is itself an object is passed on whole as the field's
      // value.
      field.type = v.is_boolean() ? "bool" : v.is_number_integer() ? "int" : v.is_number() ? "float"
                   : v.is_object()  ? "class"
                                    : "string";
      field.value = v;
      props.push_back(std::move(field));
    }
  }
  for (const auto& p : props) {
    Restore rp(*this);
    std::string label = "property " + qt(p.name);
    where_.field = label;
    if (p.name == "keepAwake") {  // the object's own switch, as in a template (docs/data-formats.md)
      if (!p.value.is_boolean()) fail("must be a bool, got " + p.value.dump());
      o->setKeepAwake(p.value.get<bool>());
      continue;
    }
    // Found first so that the value can be converted for the field's type.
    GameObject* target = o;
    // Splits the name as applyOverride does: "Gun/Turret.speed" looks on child "Gun" for class
    // "Turret" and field "speed". A failed search is not reported here; the raw value goes on to
    // applyOverride, which raises the error.
    std::string rest = p.name;
    if (auto slash = p.name.rfind('/'); slash != std::string::npos) {
      Transform* t = o->transform().find(p.name.substr(0, slash));
      target = t ? &t->gameObject() : o;
      rest = p.name.substr(slash + 1);
    }
    const FieldInfo* f = nullptr;
    auto dot = rest.find('.');
    for (const auto& c : target->components()) {
      if (dot != std::string::npos && c->classInfo().name != rest.substr(0, dot)) continue;
      if (const FieldInfo* fi = c->classInfo().field(dot == std::string::npos ? rest : rest.substr(dot + 1))) {
        f = fi;
        break;
      }
    }
    Json value = f ? propertyValue(p, *f) : p.value;
    applyOverride(o, p.name, value, label, obj.cls);
  }
  tiledObjects_[obj.id] = o;
}

}  // namespace loading

using namespace loading;

// Returns false on failure and puts the message in error, which may be null. The file is set first
// so that errors raised before buildMap sets its own location can name the map, and finishScene
// must follow once all layers are built.
bool loadMap(Engine& engine, Scene& scene, const std::string& mapPath, Vec2 origin, std::string* error) {
  try {
    Session session(engine, false);
    Builder b(session, scene, Mode::Scene);
    b.setFile(assetDisplayPath(engine.assets().root(), mapPath));
    b.buildMap(mapPath, origin);
    b.finishScene();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace bh
