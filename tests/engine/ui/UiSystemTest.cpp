/*
 * Drives the UI system frame by frame and checks which button is clicked, what is laid out and in
 * which order, and where the keyboard focus goes. UiTestScene builds the canvas and widgets, and
 * its Press, Hold, Release and Tap helpers each set a pointer state and run BeginFrame, so results
 * can be read right after the call. The screen has the size of the canvas reference, so widget
 * rects and pointer positions share the same pixels. Layout tests call Layout directly and read
 * Nodes afterwards, and focus tests set the keys before each frame.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/scene/Connections.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTestScene.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace lf {
namespace {

using test::UiTestScene;
using test::LogCapture;

// Counts clicks of a button.
struct ClickCounter {
  int clicks = 0;
  Connections listening;
  // The listener captures this counter by address, so the counter must stay where it is while
  // attached: do not copy it or keep it in a container that moves its elements.
  void Attach(Button* b) {
    listening.Add(b->onClick.AddListener([this] { ++clicks; }));
  }
};

class UiSystemTest : public ::testing::Test {
 protected:
  // The fixture's scene helper has a UiSystem that is also called ui, hence ui.ui wherever a test
  // talks to the system itself.
  UiTestScene ui;
};

TEST_F(UiSystemTest, PressAndReleaseOnTheSameButtonClicksOnce) {
  Button* button = ui.AddButton("Restart Button", {100, 100}, {200, 80});
  ClickCounter counter;
  counter.Attach(button);

  ui.Press({150, 120});
  EXPECT_EQ(ui.ui.PressedButton(), button);
  ui.Hold({160, 130});
  EXPECT_EQ(counter.clicks, 0) << "a click needs the release";
  // The button spans x 100 to 300 and y 100 to 180, so this release is far from the press but
  // still inside. Movement between the two does not cancel the click.
  ui.Release({290, 170});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(ui.ui.PressedButton(), nullptr);
  // Hold reports the pointer as down without the flag for a new press, so no button becomes the
  // pressed one and the release finds nothing to click.
  ui.Hold({150, 120});
  ui.Release({150, 120});
  EXPECT_EQ(counter.clicks, 1) << "a release without its own press clicks nothing";
}

struct PressReleaseCase {
  const char* name;
  Vec2 down;
  Vec2 up;
  bool clicks;
};

// The near edge belongs to the rect and the far edge does not: with position 100 and width 200, x
// = 100 hits and x = 300 misses. Neighbours that share an edge therefore never both claim a point.
TEST_F(UiSystemTest, OnlyAPressAndReleaseBothInsideClick) {
  const PressReleaseCase cases[] = {
      {"inside, inside", {110, 110}, {290, 170}, true},
      {"inside, outside", {110, 110}, {310, 170}, false},
      {"outside, inside", {90, 110}, {110, 110}, false},
      {"on the far edge (outside)", {300, 110}, {300, 110}, false},
      {"on the near edge (inside)", {100, 100}, {100, 100}, true},
  };
  Button* button = ui.AddButton("B", {100, 100}, {200, 80});
  ClickCounter counter;
  counter.Attach(button);
  for (const PressReleaseCase& c : cases) {
    // All cases use one button and one counter, so the count starts again for each row.
    counter.clicks = 0;
    ui.Tap(c.down, c.up);
    EXPECT_EQ(counter.clicks, c.clicks ? 1 : 0) << c.name;
  }
}

TEST_F(UiSystemTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
  Button* a = ui.AddButton("A", {0, 0}, {100, 100});
  Button* b = ui.AddButton("B", {100, 0}, {100, 100});
  ClickCounter ca, cb;
  ca.Attach(a);
  cb.Attach(b);
  ui.Tap({50, 50}, {150, 50});
  EXPECT_EQ(ca.clicks + cb.clicks, 0);
}

TEST_F(UiSystemTest, TopmostButtonGetsTheClick) {
  // Later siblings draw over earlier ones; a child over its parent.
  Button* under = ui.AddButton("Under", {0, 0}, {200, 200});
  Button* over = ui.AddButton("Over", {50, 50}, {100, 100});
  // The child's rect is relative to Under, which sits at the origin, so it covers 10 to 30 on both
  // axes. It is created last but belongs to Under's subtree, and it does not overlap Over.
  Button* child = ui.AddButton("Child", {10, 10}, {20, 20}, &under->gameObject());
  ClickCounter cu, co, cc;
  cu.Attach(under);
  co.Attach(over);
  cc.Attach(child);

  // This point is in both Under and Over, (15, 15) is in Under and its child, and (180, 180) is in
  // Under alone.
  ui.Tap({60, 60});
  EXPECT_EQ(co.clicks, 1);
  EXPECT_EQ(cu.clicks, 0);
  ui.Tap({15, 15});
  EXPECT_EQ(cc.clicks, 1) << "the child draws over its parent";
  ui.Tap({180, 180});
  EXPECT_EQ(cu.clicks, 1);
}

TEST_F(UiSystemTest, HigherSortOrderCanvasIsOnTop) {
  Button* hud = ui.AddButton("Hud Button", {0, 0}, {540, 960});
  GameObject* panelObject = ui.scene.CreateObject("Lose Canvas");
  auto* panelCanvas = panelObject->AddComponent<Canvas>();
  panelCanvas->sortOrder = 5;
  // A full-screen backdrop with no button blocks what lies under it.
  GameObject* backdrop = ui.Widget("Backdrop", {0, 0}, {540, 960}, panelObject);
  backdrop->AddComponent<Image>();
  Button* restart = ui.AddButton("Restart", {100, 400}, {340, 120}, panelObject);
  ClickCounter ch, cr;
  ch.Attach(hud);
  cr.Attach(restart);

  ui.Tap({200, 450});
  EXPECT_EQ(cr.clicks, 1);
  // This point misses Restart, which starts at (100, 400), and meets only the backdrop and the HUD
  // button below it.
  ui.Tap({20, 20});
  EXPECT_EQ(ch.clicks, 0) << "the backdrop of the upper canvas catches the press";

  // The order is changed on the live component and no layout is requested here: the frames run by
  // the next tap must pick it up.
  panelCanvas->sortOrder = -1;
  ui.Tap({200, 450});
  EXPECT_EQ(ch.clicks, 1) << "now the HUD canvas is on top";
}

TEST_F(UiSystemTest, ALabelOrIconOnAButtonPassesThePressToIt) {
  Button* button = ui.AddButton("Buy", {0, 0}, {200, 100});
  GameObject* icon = ui.Widget("Icon", {10, 10}, {80, 80}, &button->gameObject());
  icon->AddComponent<Image>();  // raycast target by default
  GameObject* price = ui.Widget("Price", {100, 10}, {90, 80}, &button->gameObject());
  price->AddComponent<TextLabel>()->raycastTarget = true;
  ClickCounter counter;
  counter.Attach(button);
  // The first tap lands on the icon and the second on the label. Neither has a Button, so the
  // press goes up to the parent that has one. The backdrop in the sort order test has no such
  // parent, and there the press stops.
  ui.Tap({50, 50});
  ui.Tap({150, 50});
  EXPECT_EQ(counter.clicks, 2);
}

TEST_F(UiSystemTest, ImagesThatAreNotRaycastTargetsLetPressesThrough) {
  Button* button = ui.AddButton("B", {0, 0}, {200, 200});
  GameObject* overlay = ui.Widget("Glow", {0, 0}, {200, 200});
  // The overlay is the later sibling and covers the same rect, so as a raycast target it would be
  // hit first and, having no Button above it, would swallow the press.
  overlay->AddComponent<Image>()->raycastTarget = false;
  ClickCounter counter;
  counter.Attach(button);
  ui.Tap({100, 100});
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(UiSystemTest, ButtonsInInactiveObjectsNeverClick) {
  GameObject* panel = ui.Widget("Panel", {0, 0}, {540, 960});
  Button* inside = ui.AddButton("Start", {100, 100}, {200, 100}, panel);
  ClickCounter counter;
  counter.Attach(inside);

  panel->SetActive(false);
  ui.Tap({150, 150});
  EXPECT_FALSE(ui.ui.ClickByName(ui.scene, "Start"));
  EXPECT_EQ(counter.clicks, 0);

  // Hidden while held: the release does not click either.
  panel->SetActive(true);
  ui.Press({150, 150});
  // The button was active when pressed, so checking only at press time would let this click
  // through.
  panel->SetActive(false);
  ui.Release({150, 150});
  EXPECT_EQ(counter.clicks, 0);

  // A whole inactive canvas too.
  panel->SetActive(true);
  // The panel is active again by now, so only the inactive canvas can stop the click.
  ui.canvasObject->SetActive(false);
  ui.Tap({150, 150});
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(UiSystemTest, NonInteractableButtonNeitherClicksNorLetsThePressThrough) {
  Button* under = ui.AddButton("Under", {0, 0}, {200, 200});
  Button* over = ui.AddButton("Over", {0, 0}, {200, 200});
  // A button that is not interactable is still hit and keeps the press to itself, so Under gets
  // nothing. Disabling the component works differently: see the test with the enabled parent
  // button.
  over->interactable = false;
  ClickCounter cu, co;
  cu.Attach(under);
  co.Attach(over);
  ui.Tap({100, 100});
  EXPECT_EQ(co.clicks + cu.clicks, 0);

  // Made non-interactable between press and release.
  over->interactable = true;
  ui.Press({100, 100});
  // The press was accepted while the button was interactable, so the flag has to be read again at
  // the release.
  over->interactable = false;
  ui.Release({100, 100});
  EXPECT_EQ(co.clicks, 0);
}

TEST_F(UiSystemTest, DisabledButtonHandsThePressToAnEnabledParentButton) {
  Button* card = ui.AddButton("Card", {0, 0}, {300, 300});
  Button* inner = ui.AddButton("Inner", {50, 50}, {100, 100}, &card->gameObject());
  // Only the Button component is switched off. The object and its Image stay active, so the press
  // still lands there, but the search for a button goes on to the parent. With interactable set to
  // false it would end at Inner.
  inner->SetEnabled(false);
  ClickCounter cc, ci;
  cc.Attach(card);
  ci.Attach(inner);
  ui.Tap({100, 100});
  EXPECT_EQ(ci.clicks, 0);
  EXPECT_EQ(cc.clicks, 1);
}

TEST_F(UiSystemTest, ButtonDestroyedWhileHeldIsForgotten) {
  Button* button = ui.AddButton("B", {0, 0}, {100, 100});
  ui.Press({50, 50});
  // The object is destroyed at once, while the system still has it as the pressed button. From
  // here on the local pointer dangles too, so the test compares only with nullptr.
  ui.scene.DestroyImmediate(&button->gameObject());
  ui.Release({50, 50});
  EXPECT_EQ(ui.ui.PressedButton(), nullptr);
}

TEST_F(UiSystemTest, PointerSourceIsReadEveryFrame) {
  Button* button = ui.AddButton("B", {0, 0}, {100, 100});
  ClickCounter counter;
  counter.Attach(button);
  // Four frames in a row: press, hold, release, idle. All three positions are inside the button,
  // so they make exactly one click.
  std::vector<PointerState> frames = {{true, true, false, {10, 10}}, {false, true, false, {20, 20}},
                                      {false, false, true, {30, 30}}, {false, false, false, {30, 30}}};
  size_t next = 0;
  // The index stops at the last entry, so further reads would repeat the idle state. The source
  // refers to locals of this test, so no frame may run after they are gone.
  ui.ui.SetPointerSource([&] { return frames[std::min(next++, frames.size() - 1)]; });
  for (int i = 0; i < 4; ++i) ui.ui.BeginFrame(ui.scene);
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(UiSystemTest, ClickByNameOrPath) {
  GameObject* panel = ui.Widget("Lose Panel", {0, 0}, {540, 960});
  Button* restart = ui.AddButton("Restart Button", {0, 0}, {10, 10}, panel);
  ClickCounter counter;
  counter.Attach(restart);
  LogCapture log;

  EXPECT_TRUE(ui.ui.ClickByName(ui.scene, "Restart Button"));
  // A path starts at the root object and names each level. Leaving out the panel, as in the last
  // failing call below, finds nothing.
  EXPECT_TRUE(ui.ui.ClickByName(ui.scene, "Canvas/Lose Panel/Restart Button"));
  EXPECT_EQ(counter.clicks, 2);
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_FALSE(ui.ui.ClickByName(ui.scene, "Lose Panel")) << "no Button on it";
  EXPECT_FALSE(ui.ui.ClickByName(ui.scene, "Missing"));
  EXPECT_FALSE(ui.ui.ClickByName(ui.scene, "Canvas/Restart Button")) << "wrong path";
  // Each of the three failed calls logs one warning, and the successful ones above logged nothing.
  EXPECT_EQ(log.Count(Log::Level::Warning), 3u);
}

TEST_F(UiSystemTest, ClickByNamePrefersTheButtonThatCanClick) {
  GameObject* oldPanel = ui.Widget("Old", {0, 0}, {10, 10});
  // The hidden button comes first in the hierarchy, so taking the first match by name would pick
  // the one that cannot click.
  Button* hidden = ui.AddButton("OK", {0, 0}, {10, 10}, oldPanel);
  Button* shown = ui.AddButton("OK", {0, 0}, {10, 10});
  oldPanel->SetActive(false);
  ClickCounter ch, cs;
  ch.Attach(hidden);
  cs.Attach(shown);
  EXPECT_TRUE(ui.ui.ClickByName(ui.scene, "OK"));
  EXPECT_EQ(ch.clicks, 0);
  EXPECT_EQ(cs.clicks, 1);
}

TEST_F(UiSystemTest, RequestedClicksHappenAtTheNextFrame) {
  Button* restart = ui.AddButton("Restart Button", {0, 0}, {10, 10});
  ClickCounter counter;
  counter.Attach(restart);
  // The request is only stored here. BeginFrame carries it out and uses it up, which is why the
  // second frame adds no click.
  ui.ui.RequestClick("Restart Button");
  EXPECT_EQ(counter.clicks, 0);
  ui.ui.BeginFrame(ui.scene);
  EXPECT_EQ(counter.clicks, 1);
  ui.ui.BeginFrame(ui.scene);
  EXPECT_EQ(counter.clicks, 1) << "once";
}

TEST_F(UiSystemTest, WhileEditingThePointerClicksNothing) {
  Button* button = ui.AddButton("B", {0, 0}, {100, 100});
  ClickCounter counter;
  counter.Attach(button);
  ui.scene.SetEditMode(true);
  ui.Tap({50, 50});
  ui.ui.RequestClick("B");
  // This frame runs in edit mode and must drop the request. If it were kept, the frame after
  // editing ends would click the button.
  ui.ui.BeginFrame(ui.scene);
  ui.scene.SetEditMode(false);
  ui.ui.BeginFrame(ui.scene);
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(UiSystemTest, LayoutListsActiveWidgetsInDrawingOrder) {
  GameObject* a = ui.Widget("A", {0, 0}, {10, 10});
  GameObject* b = ui.Widget("B", {0, 0}, {10, 10}, a);
  GameObject* c = ui.Widget("C", {0, 0}, {10, 10});
  GameObject* hidden = ui.Widget("Hidden", {0, 0}, {10, 10});
  hidden->SetActive(false);
  ui.ui.Layout(ui.scene);
  std::vector<GameObject*> order;
  for (const UiNode& n : ui.ui.Nodes()) order.push_back(n.object);
  // Parents come before their children and siblings follow creation order, so B, a child of A,
  // comes before C although both were made after A. The canvas has a node of its own at the front.
  EXPECT_EQ(order, (std::vector<GameObject*>{ui.canvasObject, a, b, c}));
}

TEST_F(UiSystemTest, LayoutTakesTheCanvasesEnabledNowAndOnlyThoseOfItsScene) {
  GameObject* a = ui.Widget("A", {0, 0}, {10, 10});
  // A second scene with an enabled canvas of its own is alive during the whole test, so a layout
  // that took in every canvas would list its objects as well.
  UiTestScene other;
  other.Widget("Elsewhere", {0, 0}, {10, 10});
  auto laidOut = [&] {
    std::vector<GameObject*> objects;
    ui.ui.Layout(ui.scene);
    for (const UiNode& n : ui.ui.Nodes()) objects.push_back(n.object);
    return objects;
  };
  EXPECT_EQ(laidOut(), (std::vector<GameObject*>{ui.canvasObject, a}));
  ui.canvas->SetEnabled(false);
  EXPECT_TRUE(laidOut().empty());
  ui.canvas->SetEnabled(true);
  EXPECT_EQ(laidOut(), (std::vector<GameObject*>{ui.canvasObject, a}));
  // Destroying the canvas object takes its children along, so the pointer to A is no longer valid
  // and only an empty result is checked.
  ui.scene.DestroyImmediate(ui.canvasObject);
  EXPECT_TRUE(laidOut().empty());
}

// World-space canvases: a label centred on the projected point of its object.
TEST_F(UiSystemTest, WorldCanvasFollowsTheProjectedPointAndScalesWithDepth) {
  GameObject* enemy = ui.scene.CreateObject("Enemy");
  enemy->transform().SetPosition({2.0f, 0.0f, 10.0f});
  GameObject* labelObject = ui.scene.CreateObject("Health", enemy);
  auto* world = labelObject->AddComponent<Canvas>();
  world->renderMode = CanvasRenderMode::WorldSpace;
  world->worldSize = {100.0f, 40.0f};
  world->worldOffset = {0.0f, 2.0f, 0.0f};
  world->referenceDepth = 10.0f;
  labelObject->AddComponent<TextLabel>()->SetText("12");

  // Headless without a projection: world labels are not laid out.
  ui.ui.Layout(ui.scene);
  for (const UiNode& n : ui.ui.Nodes()) EXPECT_NE(n.object, labelObject);

  // A toy projection: x, y straight to pixels around (270, 480), depth = z.
  Vec3 seen{0.0f};
  ui.ui.SetWorldToScreen([&](Vec3 p) -> std::optional<Vec3> {
    seen = p;
    if (p.z <= 0.0f) return std::nullopt;
    // The sign of y is turned because the world's y points up and the screen's y points down. The
    // returned z is the depth that the label is scaled by.
    return Vec3(270.0f + p.x * 10.0f, 480.0f - p.y * 10.0f, p.z);
  });
  ui.ui.Layout(ui.scene);
  EXPECT_EQ(seen, Vec3(2.0f, 2.0f, 10.0f)) << "object position plus offset";
  // This points into the system's own node list, so it is used only before the next Layout.
  const UiNode* node = nullptr;
  for (const UiNode& n : ui.ui.Nodes())
    if (n.object == labelObject) node = &n;
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->screenSpace);
  // The projected point is (2, 2, 10), so x = 270 + 2 * 10 = 290 and y = 480 - 2 * 10 = 460.
  EXPECT_EQ(node->rect.Center(), Vec2(290.0f, 460.0f));
  // The width is worldSize times referenceDepth over depth: 100 * 10 / 10 = 100 here, and 100 * 10
  // / 20 = 50 once the enemy is at depth 20.
  EXPECT_FLOAT_EQ(node->rect.Width(), 100.0f);
  EXPECT_EQ(&ui.ui.Nodes().front(), node) << "world labels draw under the screen UI";

  enemy->transform().SetPosition({2.0f, 0.0f, 20.0f});
  ui.ui.Layout(ui.scene);
  for (const UiNode& n : ui.ui.Nodes())
    if (n.object == labelObject) {
      EXPECT_FLOAT_EQ(n.rect.Width(), 50.0f) << "twice as far, half as big";
    }

  enemy->transform().SetPosition({2.0f, 0.0f, 0.5f});
  ui.ui.Layout(ui.scene);
  for (const UiNode& n : ui.ui.Nodes()) {
    if (n.object == labelObject) {
      // At depth 0.5 the plain ratio would be 10 / 0.5 = 20 and the width 2000. The scale stops at
      // 3, which gives 300.
      EXPECT_FLOAT_EQ(n.rect.Width(), 300.0f) << "right at the camera it stops growing";
    }
  }

  enemy->transform().SetPosition({2.0f, 0.0f, -5.0f});
  ui.ui.Layout(ui.scene);
  for (const UiNode& n : ui.ui.Nodes()) EXPECT_NE(n.object, labelObject) << "behind the camera";
}

TEST_F(UiSystemTest, WorldLabelsNeverTakeClicks) {
  GameObject* enemy = ui.scene.CreateObject("Enemy");
  auto* world = enemy->AddComponent<Canvas>();
  world->renderMode = CanvasRenderMode::WorldSpace;
  Button* b = enemy->AddComponent<Button>();
  ClickCounter counter;
  counter.Attach(b);
  // Every world point projects to (100, 100), so the tap is aimed right at the label's centre.
  ui.ui.SetWorldToScreen([](Vec3) -> std::optional<Vec3> { return Vec3(100.0f, 100.0f, 1.0f); });
  ui.Tap({100, 100});
  EXPECT_EQ(counter.clicks, 0);
}

// Two panels on the canvas, each with focusable buttons; the later one draws on top and holds
// the keyboard focus. A plain button and one that cannot click never take it.
TEST_F(UiSystemTest, KeysMoveTheFocusAlongTheTopPanelsButtonsAndPressIt) {
  GameObject* lower = ui.Widget("Lower", {0, 0}, {540, 960});
  GameObject* upper = ui.Widget("Upper", {0, 0}, {540, 960});
  Button* hidden = ui.AddButton("Hidden", {0, 0}, {10, 10}, lower);
  Button* first = ui.AddButton("First", {0, 100}, {100, 50}, upper);
  ui.AddButton("Plain", {0, 200}, {100, 50}, upper);
  Button* locked = ui.AddButton("Locked", {0, 300}, {100, 50}, upper);
  Button* last = ui.AddButton("Last", {0, 400}, {100, 50}, upper);
  for (Button* b : {hidden, first, locked, last}) b->focusable = true;
  locked->interactable = false;
  ClickCounter firstClicks, lastClicks;
  firstClicks.Attach(first);
  lastClicks.Attach(last);

  struct Step {
    UiKeys keys;
    Button* focused;
  };
  // The first key flag presses, the second moves on and the third moves back. With no key the top
  // panel's first button already has the focus. Moving on skips Plain and Locked to reach Last,
  // then wraps to First; moving back wraps to Last, and the press clicks it there.
  const Step steps[] = {
      {{}, first},
      {{false, true, false}, last},
      {{false, true, false}, first},
      {{false, false, true}, last},
      {{true, false, false}, last},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    ui.ui.SetKeys(steps[i].keys);
    ui.ui.BeginFrame(ui.scene);
    EXPECT_EQ(ui.ui.FocusedButton(), steps[i].focused) << "step " << i;
  }
  EXPECT_EQ(lastClicks.clicks, 1);
  EXPECT_EQ(firstClicks.clicks, 0);

  // The top panel goes: the focus falls to the one below.
  upper->SetActive(false);
  ui.ui.SetKeys({true, false, false});
  ui.ui.BeginFrame(ui.scene);
  EXPECT_EQ(ui.ui.FocusedButton(), hidden);
  // With no active focusable button left, the focus must become null and not stay on a hidden
  // button.
  lower->SetActive(false);
  ui.ui.BeginFrame(ui.scene);
  EXPECT_EQ(ui.ui.FocusedButton(), nullptr);
}

TEST_F(UiSystemTest, FramesWithAPanelOfFocusableButtonsMakeNoHeapCallsOnceWarm) {
  GameObject* panel = ui.Widget("Panel", {0, 0}, {540, 960});
  for (float y : {100.0f, 200.0f, 300.0f}) ui.AddButton("Choice", {0, y}, {100, 50}, panel)->focusable = true;
  // The first frame may allocate while buffers grow to their size, so it runs before the counter
  // is made.
  ui.ui.BeginFrame(ui.scene);
  test::AllocationCounter allocations;
  for (int frame = 0; frame < 5; ++frame) {
    // Frames 0, 2 and 4 move the focus and the others leave it alone, so both kinds of frame are
    // measured.
    ui.ui.SetKeys({false, frame % 2 == 0, false});
    ui.ui.BeginFrame(ui.scene);
  }
  EXPECT_EQ(allocations.Count(), 0u);
  // Shows that the measured frames really handled focus; a system that ignored the buttons would
  // also make no heap calls.
  EXPECT_NE(ui.ui.FocusedButton(), nullptr);
}

// A HUD: buttons in two groups of the canvas, with shared focus. Submit presses nothing until a
// key has moved the focus onto a button; then it walks all of them.
TEST_F(UiSystemTest, ASharedFocusCanvasWaitsForAKeyAndWalksAllItsButtons) {
  ui.canvas->sharedFocus = true;
  Button* gender = ui.AddButton("Gender", {0, 0}, {100, 100});
  GameObject* row = ui.Widget("Upgrades", {0, 800}, {540, 160});
  Button* damage = ui.AddButton("Damage", {0, 0}, {100, 100}, row);
  Button* income = ui.AddButton("Income", {200, 0}, {100, 100}, row);
  for (Button* b : {gender, damage, income}) b->focusable = true;
  // Gender is the first button in order, the one a submit would press if this canvas gave out the
  // focus unasked, as a panel does.
  ClickCounter genderClicks;
  genderClicks.Attach(gender);

  struct Step {
    UiKeys keys;
    Button* focused;
  };
  // Submit comes first and finds no focus. Moving back from nothing enters at the end, on Income.
  // Moving on wraps to Gender and then crosses into the Upgrades row to Damage, so the walk is not
  // held to one group.
  const Step steps[] = {
      {{true, false, false}, nullptr},
      {{false, false, true}, income},
      {{false, true, false}, gender},
      {{false, true, false}, damage},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    ui.ui.SetKeys(steps[i].keys);
    ui.ui.BeginFrame(ui.scene);
    EXPECT_EQ(ui.ui.FocusedButton(), steps[i].focused) << "step " << i;
  }
  EXPECT_EQ(genderClicks.clicks, 0) << "submit before any move presses nothing";
}

}  // namespace
}  // namespace lf
