/*
 * Collects component class descriptions under their names and turns JSON values into typed
 * members. A registrar hands a finished description to registerOrExit, which passes it to
 * Registry::add; mistakes that addField and addOp noted while it was built make add refuse it. The
 * FieldCodec readers check a value's JSON shape first and report through LoadContext::fail, which
 * throws, so nothing after a failed check runs. References to objects take a second step: the
 * reader clears the member and leaves resolveObject a callback that fills it in.
 */
#include "engine/Registry.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Loader.h"

namespace bh {

const FieldInfo* ClassInfo::field(const std::string& n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::op(const std::string& n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const FieldInfo* RecordInfo::field(const std::string& n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

uint32_t detail::nextClassIndex() {
  static std::atomic<uint32_t> next{0};
  return ++next;
}

// A function-local static is built on first use, so registrars running before main, in whatever
// order their source files are initialised, find the map ready.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

// The map keeps the pointer, not a copy, so the description must outlive its use here;
// Registry::get passes a function-local static.
std::string Registry::add(const ClassInfo* info) {
  if (!info->problems.empty()) {
    std::string all;
    for (const auto& p : info->problems) all += (all.empty() ? "" : "; ") + p;
    return "component class " + info->name + " is described wrongly: " + all;
  }
  // emplace leaves an existing entry alone, so when the name is taken the iterator shows the
  // earlier class to compare with.
  auto [it, added] = classes_.emplace(info->name, info);
  // The same class registered from two places is still one class.
  if (!added && it->second != info)
    return "two component classes are named \"" + info->name +
           "\": data could not tell them apart, so the second is refused (rename one)";
  return "";
}

std::vector<const ClassInfo*> Registry::classes() const {
  std::vector<const ClassInfo*> out;
  for (const auto& [k, v] : classes_) out.push_back(v);
  return out;
}

// Exits rather than throws because it runs during static initialisation, where an exception could
// not be caught and would end in std::terminate.
void registerOrExit(const ClassInfo& info) {
  std::string why = Registry::instance().add(&info);
  if (why.empty()) return;
  std::fprintf(stderr, "brickhop: component registry: %s\n", why.c_str());
  std::exit(EXIT_FAILURE);
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : classes_) out.push_back(k);
  return out;
}

namespace detail {

// The first declaration stays and the later one is dropped, with its name noted in problems;
// collecting instead of stopping lets add report several mistakes at once.
template <class Member>
void addNamed(std::vector<Member>& list, Member m, const char* kind, std::vector<std::string>& problems) {
  for (const auto& e : list)
    if (e.name == m.name) {
      problems.push_back(std::string(kind) + " \"" + m.name + "\" is declared twice" +
                         (e.declaredBy.empty() ? "" : " (" + e.declaredBy + " declares it already)"));
      return;
    }
  list.push_back(std::move(m));
}

void addField(std::vector<FieldInfo>& fields, FieldInfo f, std::vector<std::string>& problems) {
  addNamed(fields, std::move(f), "field", problems);
}

void addOp(std::vector<OpInfo>& ops, OpInfo o, std::vector<std::string>& problems) {
  addNamed(ops, std::move(o), "operation", problems);
}

// One field without a copy function, such as a Transform* beside a float, rules out copying the
// whole record; makeFieldAt asks this before giving a record field its own copy.
bool recordCopiesPlainly(const RecordInfo& r) {
  for (const auto& f : r.fields)
    if (!f.copy) return false;
  return true;
}

void typeError(LoadContext& ctx, const char* expected, const Json& got) {
  std::string shown = got.dump();
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  ctx.fail(std::string("expected ") + expected + ", got " + shown);
  throw LoadError("unreachable");  // fail() throws; this keeps [[noreturn]] honest
}

float number(const Json& v, LoadContext& ctx) {
  if (!v.is_number()) typeError(ctx, "a number", v);
  double d = v.get<double>();
  // Written as a negated <= so that NaN, which fails the comparison, is refused too. 1e300 stops
  // here, before a cast to float that would be undefined.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) ctx.fail("the number " + v.dump() + " is out of range");
  return static_cast<float>(d);
}

bool fitsInt(const Json& v) {
  // The unsigned case comes first: read as int64_t, 2^64 - 1 would turn into -1 and pass the
  // signed check below.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
         v.get<int64_t>() <= std::numeric_limits<int>::max();
}

int integer(const Json& v, LoadContext& ctx) {
  if (!v.is_number_integer()) typeError(ctx, "an integer", v);
  if (!fitsInt(v)) ctx.fail("the integer " + v.dump() + " is out of range");
  return v.get<int>();
}

Json objectRefJson(const GameObject* o) { return o ? Json(o->path()) : Json(nullptr); }

// Only the object's path is written; which component is meant comes from the field's own type when
// FieldCodec<T*>::read looks it up.
Json componentRefJson(const Component* c) { return c ? Json(c->gameObject().path()) : Json(nullptr); }

}  // namespace detail

void FieldCodec<Vec2>::read(Vec2& out, const Json& v, LoadContext& ctx) {
  if (!v.is_array() || v.size() != 2) detail::typeError(ctx, "[x, y]", v);
  out = {detail::number(v[0], ctx), detail::number(v[1], ctx)};
}

void FieldCodec<Vec3>::read(Vec3& out, const Json& v, LoadContext& ctx) {
  if (!v.is_array() || (v.size() != 2 && v.size() != 3)) detail::typeError(ctx, "[x, y, z]", v);
  out = {detail::number(v[0], ctx), detail::number(v[1], ctx), v.size() == 3 ? detail::number(v[2], ctx) : 0.0f};
}

void FieldCodec<Color>::read(Color& out, const Json& v, LoadContext& ctx) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    // Two hex digits per channel: "#ff8000" gives 1, 128/255 (about 0.5) and 0, while alpha keeps
    // its 255 and ends as 1.
    if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) detail::typeError(ctx, "a colour [r, g, b, a]", v);
  out = {detail::number(v[0], ctx), detail::number(v[1], ctx), detail::number(v[2], ctx),
         v.size() == 4 ? detail::number(v[3], ctx) : 1.0f};
}

void FieldCodec<LayerMask>::read(LayerMask& out, const Json& v, LoadContext& ctx) {
  if (v.is_number_unsigned() || v.is_number_integer()) {
    // The number is the mask's bits themselves: 5 sets bits 0 and 2, and -1 sets all 32.
    out = LayerMask(static_cast<uint32_t>(v.get<int64_t>()));
    return;
  }
  if (!v.is_array()) detail::typeError(ctx, "a list of layer numbers", v);
  LayerMask m;
  for (const auto& e : v) {
    // fitsInt has to come first, as the conversion to int would wrap a larger number such as 2^32
    // to 0, a valid layer.
    if (!detail::fitsInt(e) || e.get<int>() < 0 || e.get<int>() > 31) detail::typeError(ctx, "a layer number 0-31", e);
    m = m.with(e.get<int>());
  }
  out = m;
}

void FieldCodec<Sprite>::read(Sprite& out, const Json& v, LoadContext& ctx) {
  if (v.is_null()) { out = {}; return; }
  if (!v.is_string()) detail::typeError(ctx, "a sprite name", v);
  out = ctx.sprite(v.get<std::string>());
}

void FieldCodec<AudioClip>::read(AudioClip& out, const Json& v, LoadContext& ctx) {
  if (v.is_null()) { out = {}; return; }
  if (!v.is_string()) detail::typeError(ctx, "a sound name", v);
  out = ctx.audioClip(v.get<std::string>());
}

void FieldCodec<const Template*>::read(const Template*& out, const Json& v, LoadContext& ctx) {
  if (v.is_null()) { out = nullptr; return; }
  if (!v.is_string()) detail::typeError(ctx, "a template name", v);
  out = ctx.templ(v.get<std::string>());
}

Json FieldCodec<const Template*>::write(const Template* v) { return v ? Json(v->name) : Json(nullptr); }

void FieldCodec<GameObject*>::read(GameObject*& out, const Json& v, LoadContext& ctx) {
  out = nullptr;
  if (v.is_null()) return;
  if (!v.is_string()) detail::typeError(ctx, "an object name", v);
  // The callback may run after this reader returns and writes through this address, so the member
  // must stay where it is until then.
  GameObject** slot = &out;
  ctx.resolveObject(v.get<std::string>(), [slot](GameObject* o) -> std::string {
    *slot = o;
    return "";
  });
}

void FieldCodec<ObjectRef>::read(ObjectRef& out, const Json& v, LoadContext& ctx) {
  out = nullptr;
  if (v.is_null()) return;
  if (!v.is_string()) detail::typeError(ctx, "an object name", v);
  ObjectRef* slot = &out;
  ctx.resolveObject(v.get<std::string>(), [slot](GameObject* o) -> std::string {
    *slot = o;
    return "";
  });
}

Json FieldCodec<ObjectRef>::write(const ObjectRef& v) { return detail::objectRefJson(v.get()); }

void FieldCodec<Transform*>::read(Transform*& out, const Json& v, LoadContext& ctx) {
  out = nullptr;
  if (v.is_null()) return;
  if (!v.is_string()) detail::typeError(ctx, "an object name", v);
  Transform** slot = &out;
  // Dereferencing o needs no check, since resolveObject promises an object that is never null.
  ctx.resolveObject(v.get<std::string>(), [slot](GameObject* o) -> std::string {
    *slot = &o->transform();
    return "";
  });
}

Json FieldCodec<Transform*>::write(const Transform* v) { return v ? Json(v->gameObject().path()) : Json(nullptr); }

}  // namespace bh
