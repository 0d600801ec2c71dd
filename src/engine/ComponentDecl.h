#pragma once
// What a component class needs to declare itself: the class macros and the enum names, with
// the registry's types only named. The registry itself (Registry.h, with the JSON library) is
// for the .cpp files that describe and register a class, and for the loader.
#include <array>
#include <cstddef>

namespace bh {

struct ClassInfo;
template <class C>
class ClassBuilder;
template <class R>
class RecordBuilder;

// ---- enums: declare the names once with BH_ENUM_NAMES(Type, "a", "b", ...) ----
template <class E>
struct EnumNames;  // specialised by BH_ENUM_NAMES: static constexpr std::array names

#define BH_ENUM_NAMES(Type, ...)                                   \
  template <>                                                      \
  struct EnumNames<Type> {                                         \
    static constexpr auto names = std::to_array<const char*>({__VA_ARGS__}); \
  };

template <class E>
const char* enumName(E value) {
  auto i = static_cast<size_t>(value);
  return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : "";
}

// `registeredClass` is the class's entry in the registry, reachable without the registry's
// header (Scene's lookups by class use it).
#define BH_COMPONENT(Class)                                          \
 public:                                                             \
  static constexpr const char* kClassName = #Class;                  \
  const ::bh::ClassInfo& classInfo() const override;                 \
  [[maybe_unused]] static const ::bh::ClassInfo& registeredClass();  \
  static void describe(::bh::ClassBuilder<Class>& c);                \
                                                                     \
 private:

// An abstract base class whose fields and operations its subclasses share: it describes them
// once (`describe`), and each subclass names it with `c.base<Base>()`. It is no component of
// its own: data cannot add one.
#define BH_COMPONENT_BASE(Class)                                     \
 public:                                                             \
  static constexpr const char* kClassName = #Class;                  \
  static void describe(::bh::ClassBuilder<Class>& c);                \
                                                                     \
 private:

}  // namespace bh
