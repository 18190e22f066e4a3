/*
 * Hands the frame's input step to Input::BeginFrame before other work.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"

namespace eng {

void InputSystem::PreFrame() { Input::BeginFrame(); }

}  // namespace eng
