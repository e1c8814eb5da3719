// The table layer's parts, put on the game's object after its own components.
#pragma once

#include "platform/element.hpp"
#include "platform/frame_loop.hpp"

namespace wordmole {

// Adds every part to `center` and binds the parts' own commands on `loop`.
void add_parts(platform::Element& center, platform::FrameLoop& loop);

}
