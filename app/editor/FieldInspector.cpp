/*
 * Draws a component's fields as ImGui widgets and writes edits straight through the reference or
 * pointer each Visit receives. Simple fields report to Note, which counts them and remembers
 * whether anything changed. Lists and records count themselves, then pass this same inspector on
 * to their contents, so an edit at any depth shows in Changed. The reference and asset pickers
 * share one filter text that belongs to the caller.
 */
#include "app/editor/FieldInspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/editor/FieldTargets.h"

namespace lf {
namespace {

constexpr const char* kNone = "(none)";

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 0x7F can be as plain char.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// A layer without a name shows as its number: with layer 0 named "Road" and layer 5 unnamed, a
// mask of both reads "Road, 5".
std::string MaskLabel(LayerMask mask, const ContentSet& content) {
  if (mask.bits == 0) return "(nothing)";
  if (mask == LayerMask::All()) return "(everything)";
  std::string text;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!mask.Contains(layer)) continue;
    if (!text.empty()) text += ", ";
    bool named = size_t(layer) < content.layerNames.size() && !content.layerNames[layer].empty();
    text += named ? content.layerNames[layer] : std::to_string(layer);
  }
  return text;
}

}  // namespace

FieldInspector::FieldInspector(const Scene& scene, const ContentSet& content, std::string& pickerFilter)
    : scene_(scene), content_(content), filter_(pickerFilter) {}

// Once changed_ is true it stays true, so a later untouched field cannot hide an earlier edit.
void FieldInspector::Note(bool changed) {
  ++fields_;
  changed_ = changed_ || changed;
}

void FieldInspector::Visit(const FieldInfo& f, bool& v) { Note(ImGui::Checkbox(f.name, &v)); }

void FieldInspector::Visit(const FieldInfo& f, int& v) { Note(ImGui::InputInt(f.name, &v)); }

void FieldInspector::Visit(const FieldInfo& f, float& v) {
  // Steps in proportion to the value, so a speed of 12 and a factor of 0.5 both drag well.
  float speed = 0.005f * std::max(1.0f, std::abs(v));
  // A value of 12 moves by 0.06 per pixel. From -1 to 1 the step stays at 0.005, so a field at
  // zero can still be dragged.
  Note(ImGui::DragFloat(f.name, &v, speed, 0.0f, 0.0f, "%.3f"));
}

void FieldInspector::Visit(const FieldInfo& f, std::string& v) { Note(ImGui::InputText(f.name, &v)); }

void FieldInspector::Visit(const FieldInfo& f, Vec2& v) { Note(ImGui::DragFloat2(f.name, &v.x, 0.05f, 0.0f, 0.0f, "%.3f")); }

void FieldInspector::Visit(const FieldInfo& f, Vec3& v) { Note(ImGui::DragFloat3(f.name, &v.x, 0.05f, 0.0f, 0.0f, "%.3f")); }

void FieldInspector::Visit(const FieldInfo& f, Vec4& v) { Note(ImGui::ColorEdit4(f.name, &v.x, ImGuiColorEditFlags_Float)); }

void FieldInspector::Visit(const FieldInfo& f, LayerMask& v) {
  bool changed = false;
  std::string label = MaskLabel(v, content_);
  if (ImGui::BeginCombo(f.name, label.c_str())) {
    for (size_t layer = 0; layer < content_.layerNames.size() && layer < size_t(kLayerCount); ++layer) {
      const std::string& name = content_.layerNames[layer];
      if (name.empty()) continue;
      // Each box flips only its own bit (layer 3 is 1u << 3 = 8), so set bits of unnamed layers,
      // which get no box, are kept.
      changed |= ImGui::CheckboxFlags(name.c_str(), &v.bits, 1u << layer);
    }
    ImGui::EndCombo();
  }
  Note(changed);
}

void FieldInspector::Visit(const FieldInfo& f, EnumAccess v) {
  bool changed = false;
  int count = int(v.names.size());
  // A stored value outside the list of names shows as "(invalid)" and stays until the designer
  // picks another.
  const char* preview = *v.value >= 0 && *v.value < count ? v.names[*v.value] : "(invalid)";
  if (ImGui::BeginCombo(f.name, preview)) {
    for (int i = 0; i < count; ++i) {
      if (ImGui::Selectable(v.names[i], i == *v.value) && i != *v.value) {
        *v.value = i;
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  Note(changed);
}

void FieldInspector::DrawPickerFilter() {
  // Runs inside the open combo, so the window that appears is the popup. Clearing here keeps text
  // typed in one picker from filtering the next.
  if (ImGui::IsWindowAppearing()) {
    filter_.clear();
    ImGui::SetKeyboardFocusHere();
  }
  ImGui::InputTextWithHint("##filter", "filter", &filter_);
}

bool FieldInspector::PickerFilterPasses(const std::string& label) {
  // Matches anywhere and ignores case: "chunk" passes "Road/Chunk 7".
  return filter_.empty() || Lower(label).find(Lower(filter_)) != std::string::npos;
}

void FieldInspector::Visit(const FieldInfo& f, RefAccess v) {
  bool changed = false;
  std::string label = RefLabel(*v.id);
  if (ImGui::BeginCombo(f.name, label.c_str(), ImGuiComboFlags_HeightLarge)) {
    DrawPickerFilter();
    if (f.MayBeEmpty() && ImGui::Selectable(kNone, !*v.id) && *v.id) {
      *v.id = ObjectId{};
      changed = true;
    }
    // The scene is walked only while the picker is open.
    for (Object* target : RefCandidates(scene_, v)) {
      std::string name = RefLabel(target->Id());
      if (!PickerFilterPasses(name)) continue;
      // Two targets can have the same path, so the address keeps their entries apart.
      ImGui::PushID(target);
      bool current = target->Id() == *v.id;
      if (ImGui::Selectable(name.c_str(), current) && !current) {
        *v.id = target->Id();
        changed = true;
      }
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", v.typeName);
  Note(changed);
}

void FieldInspector::Visit(const FieldInfo& f, AssetRefBase& v) {
  bool changed = false;
  const char* preview = v.name.empty() ? kNone : v.name.c_str();
  if (ImGui::BeginCombo(f.name, preview, ImGuiComboFlags_HeightLarge)) {
    DrawPickerFilter();
    if (f.MayBeEmpty() && ImGui::Selectable(kNone, v.name.empty()) && !v.name.empty()) changed = AssignAsset(v, content_, "");
    for (const std::string& name : AssetNames(content_, v.Kind())) {
      if (!PickerFilterPasses(name)) continue;
      bool current = name == v.name;
      // AssignAsset stands before the || so that it runs even when changed is already true.
      if (ImGui::Selectable(name.c_str(), current) && !current) changed = AssignAsset(v, content_, name) || changed;
    }
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", v.Kind());
  Note(changed);
}

void FieldInspector::Visit(const FieldInfo& f, ArrayAccess& v) {
  ++fields_;
  // Every list uses the label "##list", so the field's name is what tells their ids apart.
  ImGui::PushID(f.name);
  size_t size = v.Size();
  bool open = ImGui::TreeNodeEx("##list", ImGuiTreeNodeFlags_AllowItemOverlap, "%s [%zu]", f.name, size);
  // Resized after the elements are drawn, never while one is being visited.
  size_t newSize = size;
  ImGui::SameLine();
  if (ImGui::SmallButton("+")) newSize = size + 1;
  ImGui::SameLine();
  if (ImGui::SmallButton("-") && size > 0) newSize = size - 1;
  if (open) {
    for (size_t i = 0; i < size; ++i) {
      std::string label = "[" + std::to_string(i) + "]";
      ImGui::PushID(int(i));
      v.VisitElement(i, *this, FieldInfo{label.c_str(), f.flags});
      ImGui::PopID();
    }
    ImGui::TreePop();
  }
  ImGui::PopID();
  // Pressing + on a list of 3 draws three elements, then resizes to 4; the new one appears next
  // frame. changed_ is set directly because Note would count the list a second time.
  if (newSize != size) {
    v.Resize(newSize);
    changed_ = true;
  }
}

void FieldInspector::Visit(const FieldInfo& f, RecordAccess& v) {
  ++fields_;
  ImGui::PushID(f.name);
  if (ImGui::TreeNodeEx("##record", ImGuiTreeNodeFlags_DefaultOpen, "%s", f.name)) {
    v.VisitFields(*this);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace lf
