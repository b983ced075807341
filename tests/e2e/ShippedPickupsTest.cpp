// The physics layers of the shipped content, as the pickups and zones need them: their triggers
// act on every entry the engine reports, so the layers alone decide what can enter. Exactly
// one shape of the player may reach them, and nothing else: not another pickup or zone
// overlapping it, not the road or scenery, not an enemy or a bullet.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "ShippedScene.h"

namespace lf::test {
namespace {

class ShippedPickupsTest : public ShippedScene {
 protected:
  static int Layer(const std::string& name) {
    const std::vector<std::string>& names = Content().layerNames;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "the shipped layers have no " << name;
    return 0;
  }
  // The named layers that meet `layer`.
  static std::vector<std::string> Reaching(const std::string& layer) {
    std::vector<std::string> out;
    const std::vector<std::string>& names = Content().layerNames;
    for (size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty() && Content().layerMatrix[static_cast<size_t>(Layer(layer))].Contains(static_cast<int>(i)))
        out.push_back(names[i]);
    return out;
  }
};

TEST_F(ShippedPickupsTest, OnlyThePlayersBodyReachesPickupsAndZones) {
  EXPECT_EQ(Reaching("Pickup"), std::vector<std::string>{"PlayerBody"});
  EXPECT_EQ(Reaching("Trigger"), std::vector<std::string>{"PlayerBody"});
}

TEST_F(ShippedPickupsTest, ThePlayerHasOneShapeOnItsBodyLayer) {
  Load();
  std::vector<Collider*> shapes;
  Find("Player").GetComponentsInChildren(shapes, true);
  int onBody = 0;
  for (Collider* shape : shapes) onBody += shape->gameObject().Layer() == Layer("PlayerBody");
  EXPECT_EQ(onBody, 1);
}

}  // namespace
}  // namespace lf::test
