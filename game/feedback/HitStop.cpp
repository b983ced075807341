/*
 * Each BossDeathEvent becomes one FrameHold request for bossDeathSeconds; the handler reads
 * nothing from the event and keeps no state between deaths.
 */
#include "game/feedback/HitStop.h"

#include "engine/render/FrameHold.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"

namespace lf {

void HitStop::VisitFields(FieldVisitor& v) { Field(v, "bossDeathSeconds", bossDeathSeconds); }

void HitStop::Awake() { Own(EventManager::AddListener<BossDeathEvent, &HitStop::OnBossDeath>(this)); }

void HitStop::OnBossDeath(GameEvent&) { FrameHold::Request(bossDeathSeconds); }

}  // namespace lf
