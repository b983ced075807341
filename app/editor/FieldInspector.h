#pragma once
// FieldInspector: draws the declared fields of a component (or of a record inside one) as
// Dear ImGui widgets, and writes what the designer changes straight into the fields. A
// reference is shown as its target's path with a picker of the scene's objects that fit it;
// an asset as its name with a picker of the loaded assets of its kind; a list as a
// collapsible node with + and - (append an element, drop the last).
//
// Use inside an ImGui window, one inspector per component and frame:
//   FieldInspector inspector(scene, content, filter);
//   component.VisitFields(inspector);
//   if (inspector.Changed()) ...
#include <string>

#include "engine/content/ContentSet.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"

namespace lf {

class FieldInspector final : public FieldVisitor {
 public:
  // `pickerFilter` is the text typed into the open picker; it outlives the frame.
  FieldInspector(const Scene& scene, const ContentSet& content, std::string& pickerFilter);

  // Something was edited this frame.
  bool Changed() const { return changed_; }
  // Fields drawn; zero for a component without designer-set fields.
  int FieldCount() const { return fields_; }

  void Visit(const FieldInfo& f, bool& v) override;
  void Visit(const FieldInfo& f, int& v) override;
  void Visit(const FieldInfo& f, float& v) override;
  void Visit(const FieldInfo& f, std::string& v) override;
  void Visit(const FieldInfo& f, Vec2& v) override;
  void Visit(const FieldInfo& f, Vec3& v) override;
  void Visit(const FieldInfo& f, Vec4& v) override;
  void Visit(const FieldInfo& f, LayerMask& v) override;
  void Visit(const FieldInfo& f, EnumAccess v) override;
  void Visit(const FieldInfo& f, RefAccess v) override;
  void Visit(const FieldInfo& f, AssetRefBase& v) override;
  void Visit(const FieldInfo& f, ArrayAccess& v) override;
  void Visit(const FieldInfo& f, RecordAccess& v) override;

 private:
  void Note(bool changed);
  bool PickerFilterPasses(const std::string& label);
  void DrawPickerFilter();

  const Scene& scene_;
  const ContentSet& content_;
  std::string& filter_;
  bool changed_ = false;
  int fields_ = 0;
};

}  // namespace lf
