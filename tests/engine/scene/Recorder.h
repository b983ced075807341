#pragma once
// A component that writes each lifecycle call it receives into a shared log, "Name.Hook".
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf::test {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
  LF_COMPONENT(Recorder)
 public:
  std::string tag;
  std::function<void(Recorder&)> onUpdate;  // extra work inside Update
  ObjectRef target;                         // a reference, for Instantiate's remapping
  int value = 0;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "tag", tag);
    Field(v, "target", target, kMayBeEmpty);
    Field(v, "value", value);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* hook) { Log().push_back((tag.empty() ? gameObject().Name() : tag) + "." + hook); }
};

// Adds a Recorder to a new object of the scene.
inline Recorder* AddRecorded(Scene& s, const std::string& name, GameObject* parent = nullptr) {
  return s.CreateObject(name, parent)->AddComponent<Recorder>();
}

inline std::vector<std::string> TakeLog() {
  std::vector<std::string> out;
  out.swap(Log());
  return out;
}

}  // namespace lf::test
