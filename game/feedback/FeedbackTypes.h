#pragma once
// Registers the game's visual feedback components and their content rules.
namespace lf {

void RegisterFeedbackTypes();

}  // namespace lf
