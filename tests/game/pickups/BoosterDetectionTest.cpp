#include "game/pickups/BoosterDetection.h"

#include <array>

#include "engine/math/Random.h"
#include "game/pickups/PickupsFixture.h"

namespace lf::test {
namespace {

constexpr const char* kVariants[] = {"Arrow", "Bullet", "Coins"};
constexpr const char* kEvents[] = {"BoosterSpeedCollectEvent", "BoosterWeaponCollectEvent", "BoosterMoneyCollectEvent"};

// A capsule as the content builds it: the root holds the three hidden variants and the trigger.
std::unique_ptr<GameObject> MakeCapsuleTemplate() {
  auto root = GameObject::CreateDetached("Booster");
  std::vector<ObjectRef> variants;
  for (const char* name : kVariants) {
    GameObject* v = root->AddChild(name);
    v->SetActive(false);
    variants.push_back(v);
  }
  GameObject* trigger = root->AddChild("Trigger");
  auto box = std::make_unique<BoxCollider>();
  box->isTrigger = true;
  trigger->AddComponent(std::move(box));
  trigger->AddComponent<BoosterDetection>()->boosters = variants;
  return root;
}

class BoosterDetectionTest : public PickupsFixture {
 protected:
  BoosterDetection* Spawn(Scene& s) {
    GameObject* capsule = s.Instantiate(*capsule_, kAway, kIdentity);
    return capsule->Find("Trigger")->GetComponent<BoosterDetection>();
  }
  static std::vector<std::string> ShownVariants(const BoosterDetection& d) {
    std::vector<std::string> shown;
    for (const ObjectRef& v : d.boosters)
      if (v->ActiveSelf()) shown.push_back(v->Name());
    return shown;
  }

  std::unique_ptr<GameObject> capsule_ = MakeCapsuleTemplate();
};

// Over many capsules each kind comes up about a third of the time, and each capsule shows
// the variant of the kind it grants and no other.
TEST_F(BoosterDetectionTest, KindsAreDrawnEvenlyAndTheirVariantIsShown) {
  std::vector<BoosterDetection*> capsules;
  Load([&](Scene& s) {
    for (int i = 0; i < 600; ++i) capsules.push_back(Spawn(s));
  });
  std::array<int, 3> drawn{};
  for (BoosterDetection* d : capsules) {
    int kind = static_cast<int>(d->Type());
    ++drawn[static_cast<size_t>(kind)];
    EXPECT_EQ(ShownVariants(*d), std::vector<std::string>{kVariants[kind]});
  }
  for (int count : drawn) {
    EXPECT_GT(count, 150);
    EXPECT_LT(count, 250);
  }
}

// Whatever kind the capsule drew, its entry switches on that kind's booster and the capsule goes.
TEST_F(BoosterDetectionTest, EntryGrantsTheDrawnKindAndTakesTheCapsule) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Random::Seed(seed);
    BoosterDetection* d = nullptr;
    Load([&](Scene& s) {
      d = Spawn(s);
      d->transform().Parent()->SetPosition(Vec3(0.0f));
      AddPlayerShape(s, "Body");
    });
    int kind = static_cast<int>(d->Type());
    log.lines.clear();
    MoveTo("Body", Vec3(0.0f));
    Step();
    EXPECT_EQ(log.lines, std::vector<std::string>{std::string(kEvents[kind]) + " Toggle=true"}) << "seed " << seed;
    EXPECT_EQ(Find("Booster"), nullptr);
  }
}

}  // namespace
}  // namespace lf::test
