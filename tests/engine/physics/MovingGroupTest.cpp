#include "engine/physics/MovingGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "support/BulletAllocationsCounted.h"

namespace lf::test {
namespace {

constexpr int kEnemy = 1;
constexpr int kPickup = 2;
constexpr int kPlayer = 3;
constexpr int kSensor = 4;

// Lets pickups interact with the player alone and the sensor with enemies alone. Both SetInteracts
// calls turn the pickup and sensor pair off, so their order doesn't matter.
PhysicsLayers RoadLayers() {
  PhysicsLayers layers;
  layers.SetName(kEnemy, "Enemy");
  layers.SetName(kPickup, "Pickup");
  layers.SetName(kPlayer, "Player");
  layers.SetName(kSensor, "Sensor");
  for (int l = 0; l < kLayerCount; ++l) {
    layers.SetInteracts(kPickup, l, l == kPlayer);
    layers.SetInteracts(kSensor, l, l == kEnemy);
  }
  return layers;
}

// What one query found, to compare between the two arrangements.
struct Found {
  std::string what;  // frame, query and the collider's object (or "nothing")
  Vec3 point{0.0f};
  float distance = 0.0f;
};

struct RayQuery {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float length;
  LayerMask mask;
  bool hitTriggers;
};

struct SphereQuery {
  const char* name;
  Vec3 centre;
  float radius;
  LayerMask mask;
  bool includeTriggers;
};

const LayerMask kAll{~0u};
const LayerMask kSolid = LayerMask::Of(0) | LayerMask::Of(kEnemy);

const RayQuery kRays[] = {
    {"ahead at the lane", {0.45f, 0.9f, 0.0f}, {0, 0, 1}, 40.0f, kAll, false},
    {"ahead through triggers", {-0.8f, 0.55f, 0.0f}, {0, 0, 1}, 40.0f, kAll, true},
    {"enemies only", {-1.1f, 1.2f, 0.0f}, {0, 0.01f, 1}, 60.0f, LayerMask::Of(kEnemy), false},
    {"pickups only", {0.2f, 0.6f, -1.0f}, {0, 0, 1}, 60.0f, LayerMask::Of(kPickup), true},
    {"down onto the road", {1.7f, 5.0f, 6.3f}, {0, -1, 0}, 10.0f, kAll, false},
    {"across the road", {-5.0f, 0.8f, 12.4f}, {1, 0, 0.05f}, 10.0f, kSolid, true},
};

const SphereQuery kSpheres[] = {
    {"blast near", {0.4f, 1.0f, 5.2f}, 2.1f, kAll, false},
    {"blast with triggers", {-0.6f, 0.7f, 9.7f}, 1.7f, kAll, true},
    {"enemies far", {0.0f, 1.0f, 21.0f}, 3.3f, LayerMask::Of(kEnemy), false},
};

// Moves a collider's object back and forth and turns it, within its chunk.
class Bobber : public Component {
  LF_COMPONENT(Bobber)
 public:
  // The height is computed from the phase, not added up, so it stays between 0.2 and 1.0. Working
  // in local space leaves the chunk's scrolling alone and moves the collider relative to its
  // group.
  void Update() override {
    phase_ += Time::DeltaTime();
    Vec3 p = transform().LocalPosition();
    p.y = 0.6f + 0.4f * std::sin(phase_ * 5.0f);
    transform().SetLocalPosition(p);
    transform().Rotate(glm::angleAxis(0.07f, Vec3(0, 1, 0)));
  }

 private:
  float phase_ = 0.0f;
};

class EntryCounter : public Component {
  LF_COMPONENT(EntryCounter)
 public:
  void OnTriggerEnter(Collider&) override { ++entries; }
  int entries = 0;
};

// A road of chunks scrolling past a player who stands still, with its triggers, enemies,
// bobbing pickups and a moving group nested inside one chunk. The same scene is built with
// and without moving groups.
class Road : public PhysicsTestScene {
 public:
  static constexpr int kChunks = 5;
  static constexpr float kChunkLength = 8.0f;
  static constexpr float kSpeed = 7.3f;

  // Without `logging` the trigger calls are only counted (by the player's EntryCounter).
  explicit Road(bool logging = true) : logging_(logging) { world.SetLayers(RoadLayers()); }

  GameObject* Logged(Scene& s, std::string name, Vec3 position, int layer = 0, GameObject* parent = nullptr) {
    GameObject* o = s.CreateObject(std::move(name), parent);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<TriggerLog>(logging_ ? &log : nullptr);
    return o;
  }

  void Build(bool grouped) {
    Load([=, this](Scene& s) {
      GameObject* road = s.CreateObject("Road");
      for (int i = 0; i < kChunks; ++i) chunks.push_back(Chunk(s, road, i, grouped));
      player = Logged(s, "Player", {0, 1, 0}, kPlayer);
      AddBox(player, {0.8f, 1.6f, 0.8f}, true);
      player->AddComponent<EntryCounter>();
      GameObject* detector = Logged(s, "Detector", {0, 1, 6}, kSensor, player);
      // 12 long and centred at z = 6, so it covers z = 0 to 12 ahead of the player.
      AddBox(detector, {4, 2, 12}, true);
    });
  }

  GameObject* Chunk(Scene& s, GameObject* road, int i, bool grouped) {
    std::string id = std::to_string(i);
    GameObject* chunk = s.CreateObject("Chunk " + id, road);
    // Chunk centres start at z = 3, 11, 19, 27 and 35, so the 8-long floors meet end to end: the
    // first covers -1 to 7, the next 7 to 15.
    chunk->transform().SetLocalPosition({0, 0, 3.0f + float(i) * kChunkLength});
    if (grouped) chunk->AddComponent<MovingGroup>();
    BoxObject(s, "Floor " + id, {0, -0.5f, 3.0f + float(i) * kChunkLength}, {5, 1, kChunkLength}, 0, chunk);
    BoxObject(s, "Obstacle " + id, {-1.5f + 0.7f * float(i), 0.5f, 1.0f + float(i) * kChunkLength}, {0.9f, 1, 0.9f}, 0,
              chunk);
    // This object has no collider; the capsule sits one level further down, so the group has to
    // gather from deeper than its direct children.
    GameObject* enemy = s.CreateObject("Enemy " + id, chunk);
    enemy->transform().SetLocalPosition({1.2f - 0.5f * float(i), 0, 2.5f});
    GameObject* body = Logged(s, "Enemy body " + id, {0, 0, 0}, kEnemy, enemy);
    body->transform().SetLocalPosition({0, 1, 0});
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    GameObject* pickup = Logged(s, "Pickup " + id, {0, 0, 0}, kPickup, chunk);
    pickup->transform().SetLocalPosition({-0.6f + 0.3f * float(i), 0.6f, -1.5f});
    AddSphere(pickup, 0.35f, true);
    pickup->AddComponent<Bobber>();
    GameObject* prop = s.CreateObject("Prop " + id, chunk);
    prop->transform().SetLocalPosition({2.0f, 0.5f, -2.0f});
    if (grouped && i == 2) prop->AddComponent<MovingGroup>();  // a group within a group
    GameObject* crate = s.CreateObject("Crate " + id, prop);
    crate->transform().SetLocalPosition({0, 0, 0.5f});
    crate->transform().SetLocalRotation(glm::angleAxis(0.6f, Vec3(0, 1, 0)));
    AddBox(crate, {0.7f, 0.7f, 0.7f});
    return chunk;
  }

  void Scroll() {
    for (GameObject* chunk : chunks) chunk->transform().Translate({0, 0, -kSpeed * kDt}, Space::World);
  }

  // Every query of the tables, now.
  void Query(int frame, std::vector<Found>& out) {
    std::string at = "frame " + std::to_string(frame) + " ";
    for (const RayQuery& q : kRays) {
      auto hit = world.Raycast(q.origin, q.direction, q.length, q.mask, q.hitTriggers);
      if (hit)
        out.push_back({at + q.name + ": " + hit->gameObject->Name(), hit->point, hit->distance});
      else
        out.push_back({at + q.name + ": nothing"});
    }
    for (const SphereQuery& q : kSpheres) {
      std::string names;
      // Names are joined in the order OverlapSphere returns them, so both arrangements have to
      // agree on that order too.
      for (Collider* c : world.OverlapSphere(q.centre, q.radius, q.mask, q.includeTriggers))
        names += c->gameObject().Name() + ", ";
      out.push_back({at + q.name + ": " + names});
    }
    auto* box = player->GetComponent<BoxCollider>();
    auto swept = world.SweepCollider(*box, {-0.45f, 0.9f, 0}, {0, 0, 30}, kSolid, player);
    out.push_back(swept ? Found{at + "sweep: " + swept->gameObject->Name(), swept->point, swept->distance}
                        : Found{at + "sweep: nothing"});
  }

  // Runs `frames` frames, querying after each; `during(frame)` may change the scene first.
  template <class During>
  std::vector<Found> Run(int frames, During during) {
    std::vector<Found> found;
    for (int n = 0; n < frames; ++n) {
      during(n);
      Scroll();
      Step();
      Query(n, found);
      // Stamped with the frame, so a trigger call that comes a frame early or late makes the lists
      // differ.
      for (std::string& line : TakeLog()) found.push_back({"frame " + std::to_string(n) + " " + line});
    }
    return found;
  }

  std::vector<GameObject*> chunks;
  GameObject* player = nullptr;
  GameObject* held = nullptr;  // an object a change took out of the road

 private:
  bool logging_;
};

// The size check keeps grouped[i] in range, and the ASSERT on the text stops at the first
// difference, after which the entries may be out of step. Entries without a hit carry a zero point
// and distance, which compare equal.
void ExpectSame(const std::vector<Found>& single, const std::vector<Found>& grouped) {
  ASSERT_EQ(single.size(), grouped.size());
  for (size_t i = 0; i < single.size(); ++i) {
    ASSERT_EQ(single[i].what, grouped[i].what);
    EXPECT_NEAR(single[i].distance, grouped[i].distance, 1e-4f) << single[i].what;
    EXPECT_NEAR(glm::length(single[i].point - grouped[i].point), 0.0f, 1e-4f) << single[i].what;
  }
}

int Entries(const std::vector<Found>& found) {
  int n = 0;
  for (const Found& f : found) n += f.what.find(" enter ") != std::string::npos;
  return n;
}

// A change made to the scene at a given frame, the same in both arrangements.
struct Change {
  const char* name;
  // Called on each frame of a run; it acts when the number matches. The functions capture nothing,
  // so what must last between frames, such as held, is kept in Road.
  void (*apply)(Road& t, int frame);
};

const Change kChanges[] = {
    {"nothing", [](Road&, int) {}},
    {"an enemy walks out of its chunk and back",
     [](Road& t, int n) {
       // Scroll moves the chunks alone, so in the 30 frames without a parent the road travels 30 *
       // 7.3 / 60 = 3.65 units past the enemy.
       if (n == 40) {
         t.held = t.Find("Road/Chunk 1/Enemy 1");
         t.held->SetParent(nullptr, true);
       }
       if (n == 70) t.held->SetParent(t.chunks[1], true);
     }},
    {"a chunk is destroyed and a pickup switched off",
     [](Road& t, int n) {
       if (n == 50) {
         t.scene().Destroy(t.chunks[0]);
         // Scroll moves each entry of chunks right after this, so the destroyed one must be gone
         // by then. The later indices shift by one, so the pickup below is looked up by path.
         t.chunks.erase(t.chunks.begin());
       }
       if (n == 60) t.Find("Road/Chunk 3/Pickup 3")->SetActive(false);
       if (n == 80) t.Find("Road/Chunk 3/Pickup 3")->SetActive(true);
     }},
    {"an enemy changes layer", [](Road& t, int n) {
       // As layer 0 the enemy no longer meets the detector or the enemy-only queries, but kSolid
       // still includes it.
       if (n == 30) t.Find("Road/Chunk 2/Enemy 2/Enemy body 2")->SetLayer(0);
     }},
    {"a crate grows", [](Road& t, int n) {
       // Scales the object that carries the nested group: the crate grows from 0.7 to 1.12 and its
       // offset from 0.5 to 0.8.
       if (n == 45) t.Find("Road/Chunk 2/Prop 2")->transform().SetLocalScale(Vec3(1.6f));
     }},
};

TEST(MovingGroup, TriggersRaysOverlapsAndSweepsMatchSingleColliders) {
  constexpr int kFrames = 150;
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    std::vector<Found> single, grouped;
    {
      Road t;
      t.Build(false);
      single = t.Run(kFrames, [&](int n) { change.apply(t, n); });
      EXPECT_EQ(t.world.GroupedColliderCount(), 0u);
    }
    {
      Road t;
      t.Build(true);
      // Five chunks of five colliders (floor, obstacle, enemy body, pickup, crate) make 25 of the
      // 27; the player's and the detector's boxes stand outside the chunks.
      EXPECT_EQ(t.world.GroupedColliderCount(), t.world.ColliderCount() - 2);  // all but the player's
      grouped = t.Run(kFrames, [&](int n) { change.apply(t, n); });
    }
    EXPECT_GT(Entries(single), 10) << "the scene should make triggers fire";
    ExpectSame(single, grouped);
  }
}

TEST(MovingGroup, DisablingTheGroupChangesNoTriggerAndNoQuery) {
  std::vector<Found> single, grouped;
  {
    Road t;
    t.Build(false);
    single = t.Run(120, [](int) {});
  }
  {
    Road t;
    t.Build(true);
    // The single run has nothing to match these switches, so moving colliders into or out of a
    // group must log no trigger call. At frame 30, for example, enemy body 1 is near z = 13.5 - 30
    // * 7.3 / 60 = 9.85, inside the detector; dropping and remaking that pair would add an exit
    // and an enter.
    grouped = t.Run(120, [&](int n) {
      auto* group = t.chunks[1]->GetComponent<MovingGroup>();
      if (n == 30) group->SetEnabled(false);
      if (n == 60) group->SetEnabled(true);
      if (n == 90) t.chunks[2]->GetComponent<MovingGroup>()->SetEnabled(false);  // the nested one takes its own
    });
  }
  ExpectSame(single, grouped);
}

TEST(MovingGroup, SteppingAllocatesNothingOnceWarm) {
  // Pickups bob within their chunks and pass through the player; the rows scroll through the
  // player's detector, so pairs through groups begin and end all the time.
  Road t(false);
  t.Build(true);
  // Leaves out Query, which builds strings and vectors and so allocates by itself.
  auto frames = [&](int from, int to) {
    for (int n = from; n < to; ++n) {
      t.Scroll();
      t.Step();
    }
  };
  frames(0, 40);
  int entriesBefore = t.player->GetComponent<EntryCounter>()->entries;
  {
    BulletAllocationsCounted bullet;
    AllocationCounter allocations;
    // Pickup 1 starts at z = 9.5 and takes about 9.5 / 7.3 * 60 = 78 frames to reach the player,
    // so it enters within the counted stretch.
    frames(40, 100);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  EXPECT_GT(t.player->GetComponent<EntryCounter>()->entries, entriesBefore) << "pickups should pass the player";
}

// A chunk with a moving group and a floor (and what `more` adds to it), and a ball with a
// Rigidbody above the floor.
struct BallOverChunk {
  GameObject* chunk = nullptr;
  GameObject* ball = nullptr;
};

template <class More>
BallOverChunk LoadBallOverChunk(Road& t, bool kinematic, More more) {
  BallOverChunk made;
  t.Load([&](Scene& s) {
    made.chunk = s.CreateObject("Chunk");
    made.chunk->AddComponent<MovingGroup>();
    BoxObject(s, "Floor", {0, -0.5f, 0}, {6, 1, 6}, 0, made.chunk);
    more(s, made.chunk);
    made.ball = s.CreateObject("Ball", made.chunk);
    made.ball->transform().SetPosition({0, 3, 0});
    AddSphere(made.ball, 0.5f);
    made.ball->AddComponent<Rigidbody>()->isKinematic = kinematic;
  });
  return made;
}

// A body that starts simulating under a group leaves it; it lands on the group's floor and
// falls through the group's trigger.
TEST(MovingGroup, BodiesCollideWithTheSolidCollidersOfAGroupOnly) {
  Road t;
  GameObject* ball = LoadBallOverChunk(t, true, [](Scene& s, GameObject* chunk) {
                       GameObject* zone = BoxObject(s, "Zone", {0, 1.5f, 0}, {2, 0.5f, 2}, 0, chunk);
                       zone->GetComponent<BoxCollider>()->isTrigger = true;
                     }).ball;
  t.Step();
  EXPECT_EQ(t.world.GroupedColliderCount(), 3u);
  ball->GetComponent<Rigidbody>()->isKinematic = false;
  t.Step(120);
  EXPECT_EQ(t.world.GroupedColliderCount(), 2u);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
}

// A body's part goes back to its group when the body stops simulating, and from then on moves
// with the group: rays find it where the group took it.
TEST(MovingGroup, APartSetFreeRejoinsItsGroup) {
  Road t;
  auto [chunk, ball] = LoadBallOverChunk(t, false, [](Scene&, GameObject*) {});
  t.Step(120);
  EXPECT_EQ(t.world.GroupedColliderCount(), 1u) << "the falling ball is its body's part";
  ball->GetComponent<Rigidbody>()->isKinematic = true;
  t.Step();
  EXPECT_EQ(t.world.GroupedColliderCount(), 2u);
  chunk->transform().SetPosition({0, 0, 20});
  t.Step();
  EXPECT_EQ(t.world.GroupedColliderCount(), 2u);
  std::optional<RaycastHit> hit = t.world.Raycast({0, 5, 20}, {0, -1, 0}, 10.0f, kAll, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, ball);
  EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace lf::test
