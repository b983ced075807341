/*
 * Sends integers through the indicator and compares the text that arrives in its label.
 */
#include "game/combat/HealthIndicatorController.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/Engine.h"
#include "engine/ui/RichTextLabel.h"

namespace lf::test {
namespace {

TEST(HealthIndicatorController, WritesPlainDecimalDigits) {
  struct Case {
    int value;
    const char* text;
  };
  // INT_MIN has no positive counterpart in int, so code that negated it before writing digits
  // would overflow.
  const Case cases[] = {
      {0, "0"}, {7, "7"}, {-3, "-3"}, {12345, "12345"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
  };
  Engine engine;
  HealthIndicatorController* indicator = nullptr;
  RichTextLabel* label = nullptr;
  engine.scene().Load([&](Scene& s) {
    GameObject* o = s.CreateObject("Health");
    label = o->AddComponent<RichTextLabel>();
    indicator = o->AddComponent<HealthIndicatorController>();
    indicator->healthText = label;
  });
  // One label serves all the values, so each text must replace the last.
  for (const Case& c : cases) {
    indicator->UpdateHealth(c.value);
    EXPECT_EQ(label->Text(), c.text) << c.value;
  }
}

}  // namespace
}  // namespace lf::test
