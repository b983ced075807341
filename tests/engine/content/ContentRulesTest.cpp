/*
 * Registers rules over small test components and a material, loads content made in memory and
 * compares the problems that come back as text. A field rule sees one component or asset and names
 * the field at fault, while the scene rule walks the whole creation order and names a component.
 * The suite adds its rules once before its first test, and two tests add them again on purpose.
 * Rules go in through static calls and no test takes one out, so a rule added by one test still
 * runs in the tests after it.
 */
#include "engine/content/ContentRules.h"

#include <gtest/gtest.h>

#include "TestTypes.h"

namespace lf::test {
namespace {

// A component whose steps must rise, checked by a content rule.
class Ladder : public Component {
  LF_COMPONENT(Ladder)
 public:
  std::vector<int> steps;
  void VisitFields(FieldVisitor& v) override { Field(v, "steps", steps); }
};

// Has no fields and no rule of its own: a test expects the rule added for Ladder to reach it too,
// with the problem named after SteelLadder.
class SteelLadder : public Ladder {
  LF_COMPONENT(SteelLadder)
};

// A bell rings when its rope announces a pull at creation: the rope must be created first.
class Rope : public Component {
  LF_COMPONENT(Rope)
};
class Bell : public Component {
  LF_COMPONENT(Bell)
};

// Makes one pass with a flag that stays set once a Rope has gone by, so one Rope serves each later
// Bell. Each Bell before it gets its own problem, and a scene without bells gets none.
void BellsAfterTheFirstRope(SceneRuleReport& r) {
  bool ropeSeen = false;
  for (const Component* c : r.CreationOrder()) {
    ropeSeen = ropeSeen || dynamic_cast<const Rope*>(c);
    if (dynamic_cast<const Bell*>(c) && !ropeSeen) r.Problem(*c, "expected a Rope created before it, found none");
  }
}

class ContentRulesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { AddRules(); }
  // What a module's registration function does; the game may call it more than once.
  static void AddRules() {
    RegisterTestTypes();
    ComponentRegistry::Register<Ladder>();
    ComponentRegistry::Register<SteelLadder>();
    ComponentRegistry::Register<Rope>();
    ComponentRegistry::Register<Bell>();
    ContentRules::AddSceneRule(BellsAfterTheFirstRope);
    // The same lambda expression has the same closure type each time AddRules runs, so a repeat
    // can be recognised by type. The exact texts expected below fail if a repeat counts as a new
    // rule.
    ContentRules::Add<Ladder>([](const Ladder& l, RuleReport& r) {
      // Starts at 1 so that i - 1 exists; a list of no steps or one step passes. For [1, 5, 5] the
      // check fails at i = 2 and reports 5 after 5.
      for (size_t i = 1; i < l.steps.size(); ++i)
        if (l.steps[i] <= l.steps[i - 1]) {
          r.Problem("steps", "expected ascending steps without repeats, found " + std::to_string(l.steps[i]) + " after " +
                                 std::to_string(l.steps[i - 1]));
          // Stops at the first break, so a ladder gives at most one problem however often its
          // steps fall.
          return;
        }
    });
    ContentRules::Add<TestMaterial>([](const TestMaterial& m, RuleReport& r) {
      // The cast to int drops the fraction, so the text ends in -1 and not in -1.000000.
      if (m.shininess < 0) r.Problem("shininess", "expected a shininess of 0 or more, found " + std::to_string(int(m.shininess)));
    });
  }
  // Does not expect a clean load, unlike LoadOk, and gives an empty string when there are no
  // problems.
  static std::string ProblemsOf(const FileList& files) { return ProblemsText(LoadContent(MakeFiles(files)).problems); }
};

// The template's own steps rise, so only the override breaks the rule, and the problem must name
// the override in the scene file. Comparing the whole text also shows that Good and the template
// stay silent.
TEST_F(ContentRulesTest, ReportsAtTheValueThatBreaksTheRule) {
  std::string problems = ProblemsOf({
      {"templates/Tower.json", R"({"components": [{"Ladder": {"steps": [1, 2, 3]}}]})"},
      {"scene.json", R"({"objects": [
          {"name": "Good", "components": [{"Ladder": {"steps": [1, 5]}}]},
          {"name": "Bad", "components": [{"SteelLadder": {"steps": [1, 5, 5]}}]},
          {"instance": "Tower", "overrides": {".": {"Ladder": {"steps": [3, 2]}}}}]})"}});
  EXPECT_EQ(problems,
            "  scene.json: Bad#SteelLadder.steps: expected ascending steps without repeats, found 5 after 5\n"
            "  scene.json: Tower.overrides[.]#Ladder.steps: expected ascending steps without repeats, found 2 after 3\n");
}

// The scene is empty, so both problems must come from content that no object uses. Searching for
// each line leaves their order open.
TEST_F(ContentRulesTest, ChecksTemplatesAndAssetsToo) {
  std::string problems = ProblemsOf({
      {"assets.json", R"({"material": {"Dull": {"shininess": -1}}})"},
      {"templates/Tower.json", R"({"components": [{"Ladder": {"steps": [2, 1]}}]})"},
      {"scene.json", R"({"objects": []})"}});
  EXPECT_NE(problems.find("templates/Tower.json: Tower#Ladder.steps: expected ascending steps"), std::string::npos) << problems;
  EXPECT_NE(problems.find("assets.json: material/Dull.shininess: expected a shininess of 0 or more, found -1"), std::string::npos)
      << problems;
}

// The pair 3, 2 would break the ascending rule as well, but the list has an entry that is no
// number. Only that field problem may appear.
TEST_F(ContentRulesTest, SkipsComponentsWhoseFieldsAlreadyHaveProblems) {
  std::string problems = ProblemsOf({{"scene.json", R"({"objects": [
      {"name": "A", "components": [{"Ladder": {"steps": [3, 2, "x"]}}]}]})"}});
  EXPECT_EQ(problems, "  scene.json: A#Ladder.steps[2]: expected a whole number, found \"x\"\n");
}

// The scene's order is an object's components, then its children depth first, instances
// included; a template on its own is no scene. Problems name the place in the scene.
TEST_F(ContentRulesTest, SceneRulesSeeTheCreationOrderAndNameThePlaceInTheScene) {
  AddRules();  // a second registration still reports once
  // This template has a Bell and no Rope and is loaded in each case, so the empty text expected
  // for the first case also shows that the template is not checked by itself.
  const char* belfry = R"({"children": [{"name": "Bell", "components": [{"Bell": {}}]}]})";
  struct Case {
    const char* name;
    const char* scene;
    const char* expected;
  };
  // In the second case the order is Tower's Bell, then the child's Rope, so the flag is still
  // false at the Bell. In the first case the Rope comes before both bells.
  const Case cases[] = {
      {"the rope first", R"({"objects": [
          {"name": "Rope", "components": [{"Rope": {}}]},
          {"name": "Tower", "components": [{"Bell": {}}], "children": [{"instance": "Belfry", "name": "Belfry 1"}]}]})",
       ""},
      {"components before children", R"({"objects": [
          {"name": "Tower", "components": [{"Bell": {}}], "children": [{"name": "Rope", "components": [{"Rope": {}}]}]}]})",
       "  scene.json: Tower#Bell: expected a Rope created before it, found none\n"},
      {"inside an instance, before a later object", R"({"objects": [
          {"name": "Yard", "children": [{"instance": "Belfry", "name": "Belfry 1"}]},
          {"name": "Rope", "components": [{"Rope": {}}]}]})",
       "  scene.json: Yard/Belfry 1/Bell#Bell: expected a Rope created before it, found none\n"},
      {"children in their order", R"({"objects": [
          {"name": "Tower", "children": [{"name": "Bell", "components": [{"Bell": {}}]},
                                         {"name": "Rope", "components": [{"Rope": {}}]}]}]})",
       "  scene.json: Tower/Bell#Bell: expected a Rope created before it, found none\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProblemsOf({{"templates/Belfry.json", belfry}, {"scene.json", c.scene}}), c.expected) << c.name;
}

// Two plain functions of one signature: told apart by their address.
void BelowMinusTen(const TestMaterial& m, RuleReport& r) {
  // The comparison is strict, so -10 itself passes.
  if (m.shininess < -10) r.Problem("shininess", "expected a shininess of -10 or more, found " + std::to_string(int(m.shininess)));
}
void BelowMinusFifteen(const TestMaterial& m, RuleReport& r) {
  if (m.shininess < -15) r.Problem("shininess", "expected a shininess of -15 or more, found " + std::to_string(int(m.shininess)));
}

TEST_F(ContentRulesTest, AddingTheSameRulesAgainReportsEachProblemOnce) {
  AddRules();
  AddRules();
  // Both functions have the same type, so telling rules apart by type alone would lose the second.
  // The value -20 is below 0, -10 and -15, so each of the three rules must report exactly once.
  for (int i = 0; i < 2; ++i) {
    ContentRules::Add<TestMaterial>(BelowMinusTen);
    ContentRules::Add<TestMaterial>(BelowMinusFifteen);
  }
  std::string problems = ProblemsOf({
      {"assets.json", R"({"material": {"Dull": {"shininess": -20}}})"},
      {"scene.json", R"({"objects": [{"name": "Bad", "components": [{"Ladder": {"steps": [2, 1]}}]}]})"}});
  // The whole text is compared, so it also fixes the order: rules in the order they were first
  // added, and the asset's problems before the scene's.
  EXPECT_EQ(problems,
            "  assets.json: material/Dull.shininess: expected a shininess of 0 or more, found -20\n"
            "  assets.json: material/Dull.shininess: expected a shininess of -10 or more, found -20\n"
            "  assets.json: material/Dull.shininess: expected a shininess of -15 or more, found -20\n"
            "  scene.json: Bad#Ladder.steps: expected ascending steps without repeats, found 1 after 2\n");
}

}  // namespace
}  // namespace lf::test
