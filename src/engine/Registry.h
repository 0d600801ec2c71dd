#pragma once
// The one component registry. Every component class declares next to its code the fields
// (name -> member) and public operations (name -> method) that scene files, templates, Tiled
// object properties, button bindings, scheduled operations, replays and the inspector use,
// each with a one-line meaning for the level author (docs/components.md is printed from it).
//
//   class Coin : public Component {
//     BH_COMPONENT(Coin)
//    public:
//     int value = 1;
//     void collect();
//    private:
//     bool collected_ = false;
//   };
//   void Coin::describe(ClassBuilder<Coin>& c) {
//     c.summary("A pickup worth `value` coins.")
//         .field("value", &Coin::value, "coins added when collected")
//         .state("collected", &Coin::collected_, "the hero has taken it")
//         .op("collect", &Coin::collect, "counts the coin and removes it");
//   }
//   BH_REGISTER_COMPONENT(Coin)
//
// - `field`: authored; scene files, templates and Tiled properties may set it.
// - `state`: run-time state the component keeps itself (looked up or measured before the
//   first frame, or recomputed as it plays). Replays and tests read it; data that sets it is
//   refused with an error naming the file, the object and the field.
// - `shownState`: run-time state printed as a value worked out from the members.
// - `base<B>()`: the fields and operations an abstract base class (declared with
//   BH_COMPONENT_BASE) describes once for all its subclasses.
// A class name registered twice, or a field or operation name declared twice in one class,
// ends the program at start-up with the reason: nothing is ever silently replaced.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Assets.h"
#include "engine/ComponentDecl.h"
#include "engine/Math.h"

namespace bh {

class Component;
class GameObject;
class ObjectRef;
class Template;
class Transform;
using Json = nlohmann::json;

// A data file could not be turned into objects. The message names the file, the object and
// the field.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What field readers need from whoever is loading: references resolved once every object of
// the file exists, assets and templates by name, and errors that carry the file/object/field.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // `assign` receives the referenced object (never null) and returns "" or an error message.
  virtual void resolveObject(const std::string& ref, std::function<std::string(GameObject*)> assign) = 0;
  virtual const Template* templ(const std::string& name) = 0;
  virtual Sprite sprite(const std::string& id) = 0;
  virtual AudioClip audioClip(const std::string& id) = 0;
  [[noreturn]] virtual void fail(const std::string& message) = 0;
};

struct RecordInfo;

// One registered field. The owner handed to read/write is the component (as a Component*,
// whatever its class) or, for a record's fields, the record itself.
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::string meaning;                  // one line for the level author, units included
  bool readOnly = false;                // run-time state: readable, never set from data
  std::string declaredBy;               // the base class that declares it once, or ""
  const RecordInfo* record = nullptr;   // the record type of a record or list-of-records field
  std::function<void(void* owner, const Json& value, LoadContext& ctx)> read;
  std::function<Json(const void* owner)> write;
  // Copies an authored value from one owner to another of the same class (a spawned template
  // copies its prepared prototype). Null for state, and for values that hold references to
  // objects: those point into the instance they were read for.
  std::function<void(void* to, const void* from)> copy;
};

struct OpInfo {
  std::string name;
  std::string meaning;
  std::string declaredBy;
  std::function<void(Component&)> call;
};

struct ClassInfo {
  std::string name;
  // 1, 2, ... in the order classes are first described: components are told apart by it on
  // per-frame paths (GameObject::getComponent). 0 for a description made by hand.
  uint32_t index = 0;
  std::string summary;                  // one line: what the component is for
  const ClassInfo* base = nullptr;      // the abstract base whose fields and ops it shares
  std::function<std::unique_ptr<Component>()> create;  // null for an abstract base
  std::vector<FieldInfo> fields;        // the base's first, in declaration order
  std::vector<OpInfo> ops;
  std::vector<std::string> problems;    // mistakes in the description; registration refuses them
  const FieldInfo* field(const std::string& n) const;
  const OpInfo* op(const std::string& n) const;
};

// A plain record type (an authored struct inside a component's field, such as a skin's
// sprite set), described like a class.
struct RecordInfo {
  std::string name;
  std::string summary;
  std::vector<FieldInfo> fields;
  std::vector<std::string> problems;
  std::function<Json()> defaults;       // the fields of a freshly made record
  const FieldInfo* field(const std::string& n) const;
};

class Registry {
 public:
  static Registry& instance();
  // Adds a class; returns "" or why it is refused: another class already has its name, or its
  // description has mistakes (ClassInfo::problems).
  std::string add(const ClassInfo* info);
  const ClassInfo* find(const std::string& name) const;
  std::vector<std::string> names() const;
  std::vector<const ClassInfo*> classes() const;  // by name
  template <class C>
  static const ClassInfo& get();
  template <class B>
  static const ClassInfo& base();

 private:
  std::map<std::string, const ClassInfo*> classes_;
};

// Registers a class with the one registry at start-up. A refused registration ends the
// program with the reason on stderr, before main runs.
void registerOrExit(const ClassInfo& info);

// Defined with GameObject (a template, so game headers need not include it here).
template <class T>
T* getComponentOf(GameObject* o);

// ---- plain records (arrays of authored structs, such as a skin's sprite set) ----
template <class R>
class RecordBuilder;

template <class T, class = void>
struct FieldCodec;

namespace detail {
// The next class index (ClassInfo::index), from 1.
uint32_t nextClassIndex();
// Adds a field or operation to a description, noting a name declared twice.
void addField(std::vector<FieldInfo>& fields, FieldInfo f, std::vector<std::string>& problems);
void addOp(std::vector<OpInfo>& ops, OpInfo o, std::vector<std::string>& problems);
[[noreturn]] void typeError(LoadContext& ctx, const char* expected, const Json& got);
// A number that fits a float / an int; anything else (1e300, 2^31) is reported, not wrapped.
float number(const Json& v, LoadContext& ctx);
int integer(const Json& v, LoadContext& ctx);
// True for a JSON integer within int's range.
bool fitsInt(const Json& v);
Json objectRefJson(const GameObject* o);
Json componentRefJson(const Component* c);
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::describe(std::declval<RecordBuilder<T>&>()))>> : std::true_type {};
template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};
// The record type behind a field of type T (a record, or a list of them), or null.
template <class T>
const RecordInfo* recordOf();
// A value that stays right when copied to another instance: plain values, assets and templates
// (process-wide data), never a reference to an object, component or transform. A type not named
// here is not copied. Records are checked field by field at run time.
template <class T>
struct CopiesPlainly
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || IsRecord<T>::value ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                         std::is_same_v<T, Color> || std::is_same_v<T, LayerMask> || std::is_same_v<T, Sprite> ||
                         std::is_same_v<T, AudioClip> || std::is_same_v<T, const Template*>> {};
template <class T>
struct CopiesPlainly<std::vector<T>> : CopiesPlainly<T> {};
bool recordCopiesPlainly(const RecordInfo& r);
// A component's fields are handed their owner as a Component*, a record's as the record.
template <class Owner>
Owner* ownerCast(void* p) {
  if constexpr (std::is_base_of_v<Component, Owner>) return static_cast<Owner*>(static_cast<Component*>(p));
  else return static_cast<Owner*>(p);
}
template <class Owner>
const Owner* ownerCast(const void* p) {
  if constexpr (std::is_base_of_v<Component, Owner>)
    return static_cast<const Owner*>(static_cast<const Component*>(p));
  else return static_cast<const Owner*>(p);
}
}  // namespace detail

// A field whose value `at(owner)` reaches (a member, or a member of a part the owner holds).
template <class Owner, class T, class At>
FieldInfo makeFieldAt(const char* name, At at, const char* meaning, bool readOnly) {
  FieldInfo f;
  // Built, not assigned: assigning a one-letter class name trips a false -Wrestrict in g++ 12.
  f.name = std::string(name);
  f.typeName = std::string(FieldCodec<T>::typeName());
  f.meaning = std::string(meaning);
  f.readOnly = readOnly;
  f.record = detail::recordOf<T>();
  f.read = [at](void* owner, const Json& v, LoadContext& ctx) {
    FieldCodec<T>::read(at(*detail::ownerCast<Owner>(owner)), v, ctx);
  };
  f.write = [at](const void* owner) {
    return FieldCodec<T>::write(at(const_cast<Owner&>(*detail::ownerCast<Owner>(owner))));
  };
  if constexpr (detail::CopiesPlainly<T>::value)
    if (!readOnly && (!f.record || detail::recordCopiesPlainly(*f.record)))
      f.copy = [at](void* to, const void* from) {
        at(*detail::ownerCast<Owner>(to)) = at(const_cast<Owner&>(*detail::ownerCast<Owner>(from)));
      };
  return f;
}

template <class Owner, class T>
FieldInfo makeField(const char* name, T Owner::*member, const char* meaning, bool readOnly) {
  return makeFieldAt<Owner, T>(name, [member](Owner& o) -> T& { return o.*member; }, meaning, readOnly);
}

// A member of a part the owner is composed of (a probe set shared by several classes, say),
// registered under the owner's own name for it.
template <class Owner, class Part, class T>
FieldInfo makePartField(const char* name, Part Owner::*part, T Part::*member, const char* meaning, bool readOnly) {
  return makeFieldAt<Owner, T>(
      name, [part, member](Owner& o) -> T& { return (o.*part).*member; }, meaning, readOnly);
}

// Run-time state shown as a value `shown(owner)` works out from the owner's members (a number
// kept as a number, printed as the vector it has always been printed as). It is only ever
// written out: data may not set state, so there is nothing to read it into.
template <class Owner, class Shown>
FieldInfo makeShownField(const char* name, Shown shown, const char* meaning) {
  using T = std::decay_t<std::invoke_result_t<Shown, const Owner&>>;
  FieldInfo f;
  f.name = std::string(name);  // built, not assigned (see makeFieldAt)
  f.typeName = std::string(FieldCodec<T>::typeName());
  f.meaning = std::string(meaning);
  f.readOnly = true;
  f.record = detail::recordOf<T>();
  f.read = [](void*, const Json&, LoadContext& ctx) { ctx.fail("read-only: worked out at run time"); };
  f.write = [shown](const void* owner) { return FieldCodec<T>::write(shown(*detail::ownerCast<Owner>(owner))); };
  return f;
}

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  RecordBuilder& summary(const char* text) {
    info_.summary = std::string(text);
    return *this;
  }
  template <class T>
  RecordBuilder& field(const char* name, T R::*member, const char* meaning = "") {
    detail::addField(info_.fields, makeField(name, member, meaning, false), info_.problems);
    return *this;
  }

 private:
  RecordInfo& info_;
};

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}
  ClassBuilder& summary(const char* text) {
    info_.summary = std::string(text);  // built, not assigned (see makeField)
    return *this;
  }
  // An authored field.
  template <class T>
  ClassBuilder& field(const char* name, T C::*member, const char* meaning = "") {
    return add(makeField(name, member, meaning, false));
  }
  // Run-time state: readable by replays and tests, refused in scene data.
  template <class T>
  ClassBuilder& state(const char* name, T C::*member, const char* meaning = "") {
    return add(makeField(name, member, meaning, true));
  }
  // The same for a member of a part the class is composed of: `c.field("speed", &Enemy1::walk,
  // &Walker::speed, ...)` reads and writes `walk.speed` under the class's own field "speed".
  template <class P, class T>
  ClassBuilder& field(const char* name, P C::*part, T P::*member, const char* meaning = "") {
    return add(makePartField(name, part, member, meaning, false));
  }
  template <class P, class T>
  ClassBuilder& state(const char* name, P C::*part, T P::*member, const char* meaning = "") {
    return add(makePartField(name, part, member, meaning, true));
  }
  // Run-time state worked out from the class's members: `c.shownState("velocity",
  // [](const Mover& m) { return Vec2(m.speed, 0); }, ...)`.
  template <class Shown>
  ClassBuilder& shownState(const char* name, Shown shown, const char* meaning = "") {
    return add(makeShownField<C>(name, shown, meaning));
  }
  ClassBuilder& op(const char* name, void (C::*fn)(), const char* meaning = "") {
    OpInfo o;
    o.name = std::string(name);
    o.meaning = std::string(meaning);
    o.call = [fn](Component& c) { (static_cast<C&>(c).*fn)(); };
    detail::addOp(info_.ops, std::move(o), info_.problems);
    return *this;
  }
  // The fields and operations the abstract base B describes once for every subclass.
  template <class B>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<B, C>, "base<B>() names a base class of the component");
    const ClassInfo& b = Registry::base<B>();
    info_.base = &b;
    for (const auto& p : b.problems) info_.problems.push_back(p);
    for (FieldInfo f : b.fields) {
      if (f.declaredBy.empty()) f.declaredBy = b.name;
      detail::addField(info_.fields, std::move(f), info_.problems);
    }
    for (OpInfo o : b.ops) {
      if (o.declaredBy.empty()) o.declaredBy = b.name;
      detail::addOp(info_.ops, std::move(o), info_.problems);
    }
    return *this;
  }

 private:
  ClassBuilder& add(FieldInfo f) {
    if (f.record)
      for (const auto& p : f.record->problems) info_.problems.push_back("record " + f.record->name + ": " + p);
    detail::addField(info_.fields, std::move(f), info_.problems);
    return *this;
  }
  ClassInfo& info_;
};

template <class C>
const ClassInfo& Registry::get() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = std::string(C::kClassName);  // built, not assigned (see makeField)
    i.index = detail::nextClassIndex();
    i.create = [] { return std::unique_ptr<Component>(new C()); };
    ClassBuilder<C> b(i);
    C::describe(b);
    return i;
  }();
  return info;
}

template <class B>
const ClassInfo& Registry::base() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = std::string(B::kClassName);
    ClassBuilder<B> b(i);
    B::describe(b);
    return i;
  }();
  return info;
}

template <class C>
struct Registrar {
  Registrar() { registerOrExit(Registry::get<C>()); }
};

#define BH_REGISTER_COMPONENT(Class)                                                       \
  const ::bh::ClassInfo& Class::classInfo() const { return ::bh::Registry::get<Class>(); } \
  const ::bh::ClassInfo& Class::registeredClass() { return ::bh::Registry::get<Class>(); } \
  namespace {                                                                              \
  const ::bh::Registrar<Class> bh_registrar_##Class;                                       \
  }

// ---- codecs for the field types ----
template <>
struct FieldCodec<bool> {
  static const char* typeName() { return "bool"; }
  static void read(bool& out, const Json& v, LoadContext& ctx) {
    if (!v.is_boolean()) detail::typeError(ctx, "a boolean", v);
    out = v.get<bool>();
  }
  static Json write(bool v) { return v; }
};
template <>
struct FieldCodec<int> {
  static const char* typeName() { return "int"; }
  static void read(int& out, const Json& v, LoadContext& ctx) {
    out = detail::integer(v, ctx);
  }
  static Json write(int v) { return v; }
};
template <>
struct FieldCodec<float> {
  static const char* typeName() { return "float"; }
  static void read(float& out, const Json& v, LoadContext& ctx) { out = detail::number(v, ctx); }
  static Json write(float v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static const char* typeName() { return "string"; }
  static void read(std::string& out, const Json& v, LoadContext& ctx) {
    if (!v.is_string()) detail::typeError(ctx, "a string", v);
    out = v.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
  static const char* typeName() { return "vec2"; }
  static void read(Vec2& out, const Json& v, LoadContext& ctx);
  static Json write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static const char* typeName() { return "vec3"; }
  static void read(Vec3& out, const Json& v, LoadContext& ctx);
  static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static const char* typeName() { return "color"; }
  static void read(Color& out, const Json& v, LoadContext& ctx);  // [r,g,b(,a)] floats or "#rrggbb(aa)"
  static Json write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<LayerMask> {
  static const char* typeName() { return "layer mask"; }
  static void read(LayerMask& out, const Json& v, LoadContext& ctx);  // list of layer numbers, or bits
  static Json write(LayerMask v) { return v.bits; }
};
template <>
struct FieldCodec<Sprite> {
  static const char* typeName() { return "sprite"; }
  static void read(Sprite& out, const Json& v, LoadContext& ctx);  // sprite id, or null for none
  static Json write(const Sprite& v) { return v ? Json(v.id()) : Json(nullptr); }
};
template <>
struct FieldCodec<AudioClip> {
  static const char* typeName() { return "audio clip"; }
  static void read(AudioClip& out, const Json& v, LoadContext& ctx);
  static Json write(const AudioClip& v) { return v ? Json(v.id()) : Json(nullptr); }
};
template <>
struct FieldCodec<const Template*> {
  static const char* typeName() { return "template"; }
  static void read(const Template*& out, const Json& v, LoadContext& ctx);
  static Json write(const Template* v);
};
template <>
struct FieldCodec<GameObject*> {
  static const char* typeName() { return "object"; }
  static void read(GameObject*& out, const Json& v, LoadContext& ctx);  // object name or path, or null
  static Json write(const GameObject* v) { return detail::objectRefJson(v); }
};
// Reads and writes as a plain object reference; a freed object writes as null.
template <>
struct FieldCodec<ObjectRef> {
  static const char* typeName() { return "object"; }
  static void read(ObjectRef& out, const Json& v, LoadContext& ctx);
  static Json write(const ObjectRef& v);
};
template <>
struct FieldCodec<Transform*> {
  static const char* typeName() { return "transform"; }
  static void read(Transform*& out, const Json& v, LoadContext& ctx);
  static Json write(const Transform* v);
};

// A reference to a component: names the object that carries it.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* typeName() {
    static const std::string n = std::string("object with ") + T::kClassName;
    return n.c_str();
  }
  static void read(T*& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) { out = nullptr; return; }
    if (!v.is_string()) detail::typeError(ctx, "an object name", v);
    T** slot = &out;
    ctx.resolveObject(v.get<std::string>(), [slot](GameObject* o) -> std::string {
      *slot = getComponentOf<T>(o);
      return *slot ? "" : std::string("the object has no ") + T::kClassName + " component";
    });
  }
  static Json write(const T* v) { return detail::componentRefJson(v); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E> && detail::HasEnumNames<E>::value>> {
  static const char* typeName() {
    static const std::string n = [] {
      std::string all = "one of";
      for (auto* name : EnumNames<E>::names) all.append(all.size() == 6 ? " " : ", ").append(name);
      return all;
    }();
    return n.c_str();
  }
  static void read(E& out, const Json& v, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (v.is_number_integer()) {
      int i = detail::fitsInt(v) ? v.get<int>() : -1;
      if (i < 0 || i >= static_cast<int>(names.size())) ctx.fail("value " + v.dump() + " is out of range");
      out = static_cast<E>(i);
      return;
    }
    if (v.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (v.get<std::string>() == names[i]) { out = static_cast<E>(i); return; }
      std::string all;
      for (auto* n : names) all += std::string(all.empty() ? "" : ", ") + n;
      ctx.fail("unknown value \"" + v.get<std::string>() + "\" (expected one of " + all + ")");
    }
    detail::typeError(ctx, "an enum name or number", v);
  }
  static Json write(E v) { return enumName(v); }
};

// A record type declares its name (kRecordName) and its fields (describe).
template <class R>
struct FieldCodec<R, std::enable_if_t<detail::IsRecord<R>::value>> {
  static const char* typeName() { return R::kRecordName; }
  static const RecordInfo& info() {
    static const RecordInfo i = [] {
      RecordInfo out;
      out.name = std::string(R::kRecordName);
      RecordBuilder<R> b(out);
      R::describe(b);
      out.defaults = [] { return write(R{}); };
      return out;
    }();
    return i;
  }
  static void read(R& out, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) detail::typeError(ctx, "an object", v);
    for (auto it = v.begin(); it != v.end(); ++it) {
      const FieldInfo* f = info().field(it.key());
      if (!f) ctx.fail("unknown field \"" + it.key() + "\" in record");
      f->read(&out, it.value(), ctx);
    }
  }
  static Json write(const R& r) {
    Json j = Json::object();
    for (const auto& f : info().fields) j[f.name] = f.write(&r);
    return j;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string typeNameStr() {
    std::string n = "list of ";
    n.append(FieldCodec<T>::typeName());  // (prefix + string trips a false -Wrestrict in g++ 12)
    return n;
  }
  static const char* typeName() {
    static const std::string n = typeNameStr();
    return n.c_str();
  }
  static void read(std::vector<T>& out, const Json& v, LoadContext& ctx) {
    if (!v.is_array()) detail::typeError(ctx, "a list", v);
    out.clear();
    out.resize(v.size());  // references resolve into the slots later: no reallocation after this
    for (size_t i = 0; i < v.size(); ++i) FieldCodec<T>::read(out[i], v[i], ctx);
  }
  static Json write(const std::vector<T>& v) {
    Json j = Json::array();
    for (const auto& e : v) j.push_back(FieldCodec<T>::write(e));
    return j;
  }
};

namespace detail {
template <class T>
struct RecordOfType {
  static const RecordInfo* get() {
    if constexpr (IsRecord<T>::value) return &FieldCodec<T>::info();
    else return nullptr;
  }
};
template <class T>
struct RecordOfType<std::vector<T>> {
  static const RecordInfo* get() { return RecordOfType<T>::get(); }
};
template <class T>
const RecordInfo* recordOf() {
  return RecordOfType<T>::get();
}
}  // namespace detail

}  // namespace bh
