#pragma once
// VarSaver: values that components hand to each other within one run. They are not saved, and
// survive scene reloads; a component that needs a fresh value sets it on creation. Each name
// reads and writes the current runtime's value like the plain variable it stands for, so a
// fresh runtime starts from the first values. No checks, no side effects. Main thread only.
#include <type_traits>
#include <utility>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Ref.h"
#include "game/core/RunState.h"

namespace lf {

class VarSaver {
  struct Values {
    int levelLength = 0;
    int sectionNumber = 0;
    int ambienceNumber = 0;
    bool bin = false;
    ObjectRef despawnPoint;
  };

  template <auto Member>
  class Value {
   public:
    using Type = std::remove_reference_t<decltype(std::declval<Values&>().*Member)>;
    operator Type() const { return Get(); }
    Value& operator=(Type value) {
      Get() = value;
      return *this;
    }
    Value& operator+=(Type value) {
      Get() += value;
      return *this;
    }

   private:
    static Type& Get() { return Runtime::Service<Values>().*Member; }
  };

 public:
  VarSaver() = delete;

  // Chunks in the level list the chunk placer took last.
  static inline Value<&Values::levelLength> LevelLength;
  // Section of the run: 0, 1, 2, then 0 again.
  static inline Value<&Values::sectionNumber> SectionNumber;
  // Index of the ambience applied last.
  static inline Value<&Values::ambienceNumber> AmbienceNumber;
  // Character model in use: true the guy, false the girl.
  static inline Value<&Values::bin> Bin;
  // The road's despawn point, behind the player: what passes it has left the road. The chunk
  // placer sets it as it wakes; empty (or gone) in a scene without one.
  static inline Value<&Values::despawnPoint> DespawnPoint;
  // What the running scene publishes for tools to read (RunState.h).
  static RunState& Run() { return Runtime::Service<RunState>(); }
};

}  // namespace lf
