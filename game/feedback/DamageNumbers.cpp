/*
 * Shows hit amounts on pooled labels that follow world points. Show finds the scene's instance,
 * ShowHere claims a label and stores its text and point, and LateUpdate projects that point again
 * each frame until the label's time is up. _points shares its indices with the pool's items.
 */
#include "game/feedback/DamageNumbers.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace lf {

void DamageNumbers::VisitFields(FieldVisitor& v) {
  Field(v, "poolSize", poolSize);
  Field(v, "fontSize", fontSize);
  Field(v, "color", color);
  Field(v, "outlineColor", outlineColor);
  Field(v, "seconds", seconds);
  Field(v, "rise", rise);
}

void DamageNumbers::Awake() {
  _pool.Fill(gameObject(), "Damage Number", poolSize);
  _points.resize(_pool.Items().size());
  for (auto& item : _pool.Items()) {
    item.rect->sizeDelta = Vec2(160.0f, fontSize * 1.5f);
    item.part->fontSize = fontSize;
    item.part->bold = true;
    item.part->outlineWidth = 2.0f;
    item.part->outlineColor = outlineColor;
  }
}

void DamageNumbers::OnEnable() { EnabledList<DamageNumbers>::Add(this); }
void DamageNumbers::OnDisable() { EnabledList<DamageNumbers>::Remove(this); }
DamageNumbers::~DamageNumbers() { EnabledList<DamageNumbers>::Remove(this); }

void DamageNumbers::Show(const Scene& scene, Vec3 world, int amount) {
  // A zero or negative amount takes no label from the pool.
  if (amount <= 0) return;
  if (DamageNumbers* numbers = scene.One<DamageNumbers>()) numbers->ShowHere(world, amount);
}

void DamageNumbers::ShowHere(Vec3 world, int amount) {
  auto* item = _pool.Take();
  if (!item) return;
  item->part->SetText(std::to_string(amount));
  _points[static_cast<size_t>(item - _pool.Items().data())] = world;
}

void DamageNumbers::LateUpdate() {
  const Camera* camera = Camera::Main(&scene());
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
  for (size_t i = 0; i < _pool.Items().size(); ++i) {
    auto& item = _pool.Items()[i];
    if (!item.object->ActiveSelf()) continue;
    item.age += Time::UnscaledDeltaTime();
    // Without a main camera z is 0, so the label is hidden below just like one whose point lies
    // behind the camera.
    Vec3 screen = camera ? camera->WorldToScreenPoint(_points[i]) : Vec3(0.0f);
    if (item.age >= seconds || screen.z <= 0.0f) {
      item.object->SetActive(false);
      continue;
    }
    float t = item.age / seconds;
    // Dividing by the canvas scale turns screen pixels into reference pixels; y grows downward, so
    // subtracting lifts the label, by 45 after 0.5 seconds at rise 90.
    item.rect->anchoredPosition = Vec2(screen.x, screen.y) / scale - Vec2(0.0f, rise * item.age);
    // The fade starts slowly: alpha is at 0.75 of its full value halfway and at 0.19 when t is
    // 0.9.
    item.part->color = Vec4(Vec3(color), color.a * (1.0f - t * t));
  }
}

std::vector<std::string> DamageNumbers::Shown() {
  std::vector<std::string> texts;
  for (auto& item : _pool.Items())
    if (item.object->ActiveSelf()) texts.push_back(item.part->Text());
  return texts;
}

}  // namespace lf
