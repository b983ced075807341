#include "game/track/TrackTypes.h"

#include <string>

#include "engine/content/ContentRules.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/track/AmbienceChunkPlacer.h"
#include "game/track/AmbienceManager.h"
#include "game/track/Chunk.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkMover.h"
#include "game/track/ChunkPreview.h"
#include "game/track/InfiniteChunkPlacer.h"
#include "game/track/PlaneController.h"

namespace lf {
namespace {

// Length of a chunk template along the road: from its begin to its end; negative when broken.
float ChunkLength(const GameObject& templ) {
  const Chunk* chunk = templ.GetComponent<Chunk>();
  if (!chunk || !chunk->begin || !chunk->end) return -1.0f;
  return chunk->end->transform().Position().z - chunk->begin->transform().Position().z;
}

// A placer can only attach templates whose root has a Chunk with both points and a mover, and
// whose end lies ahead of its begin (else a row never reaches its spawn point).
void CheckChunkTemplate(const TemplateRef& ref, const std::string& field, RuleReport& r) {
  const GameObject* templ = ref.Get();
  if (!templ) return;  // an empty reference is reported by the field check
  const Chunk* chunk = templ->GetComponent<Chunk>();
  if (!chunk) {
    r.Problem(field, "expected a chunk template with a Chunk on its root, found \"" + ref.name + "\" without one");
    return;
  }
  if (!templ->GetComponent<ChunkMover>())
    r.Problem(field, "expected a chunk template with a ChunkMover, found \"" + ref.name + "\" without one");
  if (!chunk->begin || !chunk->end) {
    r.Problem(field, "expected \"" + ref.name + "\" to set both begin and end, found one unset");
    return;
  }
  if (chunk->begin->Parent() != templ)
    r.Problem(field, "expected the begin of \"" + ref.name + "\" to be a direct child of its root, found it deeper");
  if (ChunkLength(*templ) <= 0.0f)
    r.Problem(field, "expected the end of \"" + ref.name + "\" to lie ahead (+z) of its begin, found it not");
}

// A chunk standing in the scene moves with the row only if it has a mover.
void CheckSceneChunks(const std::vector<Ref<Chunk>>& chunks, const char* field, RuleReport& r) {
  for (size_t i = 0; i < chunks.size(); ++i) {
    const Chunk* chunk = chunks[i].Get();
    if (!chunk) continue;
    std::string at = std::string(field) + "[" + std::to_string(i) + "]";
    if (!chunk->gameObject().GetComponent<ChunkMover>())
      r.Problem(at, "expected a chunk with a ChunkMover, found \"" + chunk->gameObject().Name() + "\" without one");
    if (!chunk->begin || !chunk->end)
      r.Problem(at, "expected \"" + chunk->gameObject().Name() + "\" to set both begin and end, found one unset");
  }
}

void CheckPlacer(const InfiniteChunkPlacer& p, RuleReport& r) {
  if (p.levels.size() < 2)
    r.Problem("levels", "expected at least two levels (levels past the list are drawn from index 1 on), found " +
                            std::to_string(p.levels.size()));
  if (p.firstPrefab.empty()) r.Problem("firstPrefab", "expected at least one chunk standing in the scene, found none");
  CheckSceneChunks(p.firstPrefab, "firstPrefab", r);
  if (p.spawnPoint && p.despawnPoint) {
    float spawnZ = p.spawnPoint->transform().Position().z;
    float despawnZ = p.despawnPoint->transform().Position().z;
    if (!(p.nextLevelStartZ > despawnZ && p.nextLevelStartZ < spawnZ))
      r.Problem("nextLevelStartZ", "expected a z between the despawn point (" + std::to_string(static_cast<int>(despawnZ)) +
                                       ") and the spawn point (" + std::to_string(static_cast<int>(spawnZ)) + "), found " +
                                       std::to_string(p.nextLevelStartZ));
  }
  CheckChunkTemplate(p.chunkPrefab, "chunkPrefab", r);
  CheckChunkTemplate(p.checkPointChunkPrefab, "checkPointChunkPrefab", r);
  CheckChunkTemplate(p.endChunk, "endChunk", r);
  // A level shorter than the road ahead of the player is laid out to its end before the
  // player crosses the checkpoint before it, so its end could fall into section 0 and no boss
  // would ever come. The player stands at the world origin.
  float ahead = p.spawnPoint ? p.spawnPoint->transform().Position().z : 0.0f;
  for (size_t i = 0; i < p.levels.size(); ++i) {
    std::string field = "levels[" + std::to_string(i) + "]";
    float length = 0.0f;
    for (size_t c = 0; c < p.levels[i].chunks.size(); ++c) {
      CheckChunkTemplate(p.levels[i].chunks[c], field + ".chunks[" + std::to_string(c) + "]", r);
      if (const GameObject* t = p.levels[i].chunks[c].Get()) length += ChunkLength(*t);
    }
    if (length <= ahead)
      r.Problem(field, "expected a level longer than the " + std::to_string(static_cast<int>(ahead)) +
                           " units from the player (at z 0) to the spawn point, found " +
                           std::to_string(static_cast<int>(length)));
  }
}

template <class List>
void CheckThree(const List& list, const char* field, RuleReport& r) {
  if (list.size() != 3)
    r.Problem(field, "expected one entry per ambience (3), found " + std::to_string(list.size()));
}

}  // namespace

void RegisterTrackTypes() {
  ComponentRegistry::Register<ChunkManager>();
  ComponentRegistry::Register<ChunkMover>();
  ComponentRegistry::Register<Chunk>();
  ComponentRegistry::Register<InfiniteChunkPlacer>();
  ComponentRegistry::Register<AmbienceManager>();
  ComponentRegistry::Register<AmbienceChunkPlacer>();
  ComponentRegistry::Register<PlaneController>();
  ComponentRegistry::Register<ChunkPreview>();

  ContentRules::Add<InfiniteChunkPlacer>(CheckPlacer);
  ContentRules::Add<AmbienceManager>(
      [](const AmbienceManager& m, RuleReport& r) { CheckThree(m.skyboxMaterials, "skyboxMaterials", r); });
  ContentRules::Add<PlaneController>([](const PlaneController& p, RuleReport& r) {
    if (!p.gameObject().GetComponent<MeshRenderer>())
      r.Problem("", "expected a MeshRenderer on the road plane's object, found none");
    CheckThree(p.roadMaterials, "roadMaterials", r);
    CheckThree(p.borderMaterials, "borderMaterials", r);
  });
  ContentRules::Add<AmbienceChunkPlacer>([](const AmbienceChunkPlacer& p, RuleReport& r) {
    CheckThree(p.chunkPrefabs, "chunkPrefabs", r);
    for (size_t i = 0; i < p.chunkPrefabs.size(); ++i)
      CheckChunkTemplate(p.chunkPrefabs[i], "chunkPrefabs[" + std::to_string(i) + "]", r);
  });
  ContentRules::Add<ChunkPreview>([](const ChunkPreview& p, RuleReport& r) {
    if (!p.chunksToSpawn.empty() && p.firstPrefab.empty())
      r.Problem("firstPrefab", "expected at least one chunk to continue after, found none");
    CheckSceneChunks(p.firstPrefab, "firstPrefab", r);
    // A rebuild destroys the parent at once, with everything under it.
    if (const GameObject* parent = p.chunkParent.Get()) {
      if (parent == &p.gameObject() || p.gameObject().IsChildOf(parent))
        r.Problem("chunkParent", "expected an object outside the preview's own, found \"" + parent->Name() + "\" holding it");
      for (const Ref<Chunk>& chunk : p.firstPrefab)
        if (chunk && (&chunk->gameObject() == parent || chunk->gameObject().IsChildOf(parent)))
          r.Problem("chunkParent", "expected an object that holds none of the first chunks, found \"" + parent->Name() + "\"");
    }
    for (size_t i = 0; i < p.chunksToSpawn.size(); ++i)
      CheckChunkTemplate(p.chunksToSpawn[i], "chunksToSpawn[" + std::to_string(i) + "]", r);
  });
}

}  // namespace lf
