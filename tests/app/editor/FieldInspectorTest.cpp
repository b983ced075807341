/*
 * Checks that FieldInspector can draw and edit a component through the same VisitFields()
 * declarations that saving uses. Draw() runs the visitor inside one ImGui window and keeps its
 * change flag and field count; ClickLastItem() builds on it to press whatever widget came last.
 * That is why the components under test end in the control of interest. Written() turns the fields
 * into JSON, so a test can compare all of a component's values before and after drawing.
 */
#include "app/editor/FieldInspector.h"

#include "app/editor/FieldTargets.h"

#include "EditorFixture.h"
#include "engine/content/FieldWriter.h"
#include "engine/render/Material.h"
#include "game/track/ChunkPreview.h"

namespace lf {
enum class Flavour { Sweet, Sour, Bitter };
template <>
struct EnumNames<Flavour> {
  // Names stand in enumerator order: Sour has the value 1 and is names[1]. A new enumerator needs
  // its name at the same place.
  static constexpr const char* names[] = {"Sweet", "Sour", "Bitter"};
};
}  // namespace lf

namespace lf::test {
namespace {

// A plain record, not a component: its own VisitFields() lets it nest in another declaration,
// alone or as a list element.
struct Step {
  float speed = 2.0f;
  std::vector<TemplateRef> chunks;
  void VisitFields(FieldVisitor& v) {
    Field(v, "speed", speed);
    Field(v, "chunks", chunks);
  }
};

// One field of every kind the declarations know.
class EveryField final : public Component {
  LF_COMPONENT(EveryField)
 public:
  bool flag = true;
  int count = 3;
  float speed = 0.1f;
  std::string label = "road";
  Vec2 pivot{0.5f, 1.0f};
  Vec3 offset{1, 2, 3};
  Vec4 tint{0.2f, 0.4f, 0.6f, 0.8f};
  LayerMask mask = LayerMask::Of(0);
  Flavour flavour = Flavour::Sour;
  ObjectRef target;
  AssetRef<Material> material;
  std::vector<Step> steps{Step{}, Step{}};
  Step single;
  void VisitFields(FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "label", label);
    Field(v, "pivot", pivot);
    Field(v, "offset", offset);
    Field(v, "tint", tint);
    Field(v, "mask", mask);
    Field(v, "flavour", flavour);
    Field(v, "target", target, kMayBeEmpty);
    Field(v, "material", material, kMayBeEmpty);
    Field(v, "steps", steps);
    Field(v, "single", single);
  }
};

// A component whose only field is a list, so the list's buttons are the last items drawn.
class OnlyList final : public Component {
  LF_COMPONENT(OnlyList)
 public:
  std::vector<int> values{7, 8, 9};
  void VisitFields(FieldVisitor& v) override { Field(v, "values", values); }
};

class FieldInspectorTest : public EditorSceneFixture {
 protected:
  // Draws the component's fields in a window; returns the rectangle of the last item drawn.
  bool Draw(Component& c, ImVec2* lastMin = nullptr, ImVec2* lastMax = nullptr) {
    bool changed = false;
    imgui.Frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(600, 800));
      ImGui::Begin("Inspector");
      FieldInspector inspector(engine.scene(), *content, filter);
      c.VisitFields(inspector);
      changed = inspector.Changed();
      fieldCount = inspector.FieldCount();
      // Read before ImGui::End(), while ImGui's last item is still the last field widget and not
      // the window itself.
      if (lastMin) *lastMin = ImGui::GetItemRectMin();
      if (lastMax) *lastMax = ImGui::GetItemRectMax();
      ImGui::End();
    });
    return changed;
  }
  bool ClickLastItem(Component& c) {
    ImVec2 min, max;
    // The first frame finds where the widget lies and the second hovers it; press and release
    // follow in two more. A widget may report its edit on either of the last two, so both results
    // count.
    Draw(c, &min, &max);
    imgui.mouse = ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    Draw(c);
    imgui.left = true;
    bool changed = Draw(c);
    imgui.left = false;
    // Draw() stands left of the || so that the release frame runs even when the press already
    // reported a change.
    return Draw(c) || changed;
  }
  Json Written(Component& c) {
    // Inside this class RefLabel means the static member below, which hides the one from
    // FieldTargets.h. It gives a game object's path and an empty text for anything else.
    WriteContext ctx{*content, [](const Object& o) -> std::optional<std::string> { return RefLabel(o.Id()); }};
    ObjectWriter writer(ctx);
    c.VisitFields(writer);
    return writer.Take();
  }
  static std::string RefLabel(ObjectId id) {
    Object* o = Object::Find(id);
    auto* g = dynamic_cast<GameObject*>(o);
    return g ? g->Path() : "";
  }

  ImGuiFrames imgui;
  std::string filter;
  int fieldCount = 0;
};

TEST_F(FieldInspectorTest, DrawsEveryKindOfFieldWithoutChangingIt) {
  EveryField* c = Find("Road")->AddComponent<EveryField>();
  c->target = Find("First");
  ASSERT_TRUE(AssignAsset(c->material, *content, "Red"));
  Json before = Written(*c);
  bool changed = false;
  for (int i = 0; i < 3; ++i) changed = Draw(*c) || changed;
  EXPECT_FALSE(changed);
  EXPECT_EQ(Written(*c), before);
  // EveryField declares 13 fields and `single` adds its speed and chunks, making 15; the two Steps
  // in the list add nothing to the count.
  EXPECT_EQ(fieldCount, 15) << "thirteen fields and the two of the open record";
}

TEST_F(FieldInspectorTest, TickingTheRebuildBoxLaysThePreviewRowInEditMode) {
  ChunkPreview& preview = *Find("Road")->GetComponent<ChunkPreview>();
  ASSERT_TRUE(ClickLastItem(preview)) << "the switches are the last fields";
  EXPECT_TRUE(preview.rebuild);
  engine.Frame(0.1f);
  EXPECT_FALSE(preview.rebuild) << "the box clears itself";
  ASSERT_TRUE(preview.chunkParent);
  EXPECT_EQ(preview.chunkParent->ChildCount(), 2u);
  // The component cleared the flag itself between frames; the inspector reports edits made through
  // its widgets, not values that differ from the last drawing.
  EXPECT_FALSE(Draw(preview)) << "the cleared box is no new edit";
}

TEST_F(FieldInspectorTest, TheMinusButtonDropsTheLastElementOfAList) {
  OnlyList* c = Find("Road")->AddComponent<OnlyList>();
  EXPECT_TRUE(ClickLastItem(*c));
  EXPECT_EQ(c->values, (std::vector<int>{7, 8}));
}

}  // namespace
}  // namespace lf::test
