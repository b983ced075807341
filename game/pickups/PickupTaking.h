#pragma once
// TakePickup: what every pickup that is used up on contact does once something has entered it.
#include "engine/scene/Component.h"

namespace lf {

// Switches off the trigger volumes of `trigger`'s object at once and destroys its parent (the
// whole pickup) at the end of the frame. Two shapes entering in one physics step are both
// reported; with the volumes unregistered the second entry is never delivered, so a pickup
// pays once even when the layers let more than one shape of the player reach it.
void TakePickup(Component& trigger);

}  // namespace lf
