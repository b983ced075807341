/*
 * Checks that the physics components can be created by their type name and that they offer the
 * expected fields in the expected order. Registration comes first, then each component is created
 * through the registry and visited by a collector that notes field names.
 */
#include "engine/physics/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"

namespace lf::test {
namespace {

using ::testing::ElementsAreArray;

// Collects the names of the declared fields, the keys content files use.
class FieldNames final : public RefOnlyVisitor {
 public:
  using RefOnlyVisitor::Visit;
  void Visit(const FieldInfo& f, bool&) override { names.push_back(f.name); }
  void Visit(const FieldInfo& f, float&) override { names.push_back(f.name); }
  void Visit(const FieldInfo& f, Vec3&) override { names.push_back(f.name); }
  void Visit(const FieldInfo& f, EnumAccess) override { names.push_back(f.name); }
  // References take part in the visit but are not noted, so a reference field would not show up in
  // the lists below.
  void Visit(const FieldInfo&, RefAccess) override {}
  std::vector<std::string> names;
};

TEST(PhysicsTest, ComponentsAreRegisteredWithTheirContentFields) {
  RegisterPhysicsTypes();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"BoxCollider", {"center", "isTrigger", "size"}},
      {"SphereCollider", {"center", "isTrigger", "radius"}},
      {"CapsuleCollider", {"center", "isTrigger", "radius", "height", "direction"}},
      {"CharacterController", {"center", "radius", "height", "skinWidth", "slopeLimit", "stepOffset"}},
      {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic"}},
      {"ConeTwistJoint", {"anchor", "axis", "swingAxis", "swingSpan1", "swingSpan2", "twistSpan"}},
      {"HingeJoint", {"anchor", "axis", "lowerLimit", "upperLimit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<Component> component = ComponentRegistry::Create(c.type);
    // Fatal, because the lines after it dereference the component.
    ASSERT_TRUE(component);
    EXPECT_STREQ(component->TypeName(), c.type);
    FieldNames names;
    component->VisitFields(names);
    // Compares order as well as content, so moving a field in its component's visit fails here
    // too.
    EXPECT_THAT(names.names, ElementsAreArray(c.fields));
  }
}

}  // namespace
}  // namespace lf::test
