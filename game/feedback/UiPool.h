#pragma once
// UiPool<T>: a fixed set of hidden UI objects under one parent, each with a RectTransform
// anchored at the parent's top-left and a T (a label, an image), for short-lived pieces of
// feedback. Taking one when all are in use takes back the one taken longest ago, so a burst
// never grows the scene.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lf {

template <class T>
class UiPool {
 public:
  struct Item {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    T* part = nullptr;
    float age = 0.0f;
  };

  void Fill(GameObject& parent, const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* object = parent.AddChild(name + " " + std::to_string(i + 1));
      object->SetActive(false);
      auto* rect = object->AddComponent<RectTransform>();
      rect->anchorMin = rect->anchorMax = Vec2(0.0f);
      items_.push_back({object, rect, object->AddComponent<T>(), 0.0f});
    }
  }

  // A hidden item, else the oldest shown; shown, age 0. Null for an empty pool.
  Item* Take() {
    Item* pick = nullptr;
    for (Item& item : items_) {
      if (!item.object->ActiveSelf()) {
        pick = &item;
        break;
      }
      if (!pick || item.age > pick->age) pick = &item;
    }
    if (!pick) return nullptr;
    pick->age = 0.0f;
    pick->object->SetActive(true);
    return pick;
  }

  std::vector<Item>& Items() { return items_; }
  int Shown() const {
    int shown = 0;
    for (const Item& item : items_) shown += item.object->ActiveSelf() ? 1 : 0;
    return shown;
  }

 private:
  std::vector<Item> items_;
};

}  // namespace lf
