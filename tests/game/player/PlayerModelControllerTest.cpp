/*
 * Sends model change requests and checks which of the two models is active, what the newly shown
 * one announces, and when the shared value in VarSaver follows. True stands for the guy and false
 * for the girl.
 */
#include "game/player/PlayerModelController.h"

#include "CharacterFixture.h"
#include "game/core/VarSaver.h"

namespace lf::test {
namespace {

class PlayerModelControllerTest : public CharacterFixture {
 protected:
  void Request(bool bin) {
    Events().PlayerChangeModelRequestEvent.Bin = bin;
    EventManager::Broadcast(Events().PlayerChangeModelRequestEvent);
  }
  Heard<PlayerModelChangeEvent> modelChanges{[](const PlayerModelChangeEvent& e) { return e.Bin ? 1 : 0; }};
};

TEST_F(PlayerModelControllerTest, ShowsTheRequestedModelWhichAnnouncesItself) {
  Load([this](Scene&) {
    AddModels();
    girl->SetActive(false);
  });
  EXPECT_EQ(modelChanges.values, std::vector<int>{1});  // the guy, active at load
  bool binWhileAnnounced = true;
  modelChanges.onHeard = [&] { binWhileAnnounced = VarSaver::Bin; };
  // Set to the opposite of the coming request, so the callback can tell the order: it must still
  // read the old true while the girl is announced, and false only after the request is done.
  VarSaver::Bin = true;

  Request(false);
  EXPECT_FALSE(guy->ActiveSelf());
  EXPECT_TRUE(girl->ActiveSelf());
  EXPECT_FALSE(VarSaver::Bin);
  EXPECT_EQ(modelChanges.values, (std::vector<int>{1, 0}));
  EXPECT_TRUE(binWhileAnnounced) << "the shared value is set after the model is shown";

  Request(false);  // already shown: no new announcement
  EXPECT_EQ(modelChanges.Count(), 2u);
  Request(true);
  EXPECT_TRUE(guy->ActiveSelf());
  EXPECT_FALSE(girl->ActiveSelf());
  EXPECT_EQ(modelChanges.values.back(), 1);
  EXPECT_TRUE(VarSaver::Bin);
}

}  // namespace
}  // namespace lf::test
