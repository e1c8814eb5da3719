// Button: the custom-list editor and the title toggle. Not built yet.
#include "flow/button.hpp"

#include "platform/failure.hpp"

namespace wordmole {

void Button::goToCustoming(platform::Element&) { throw platform::Failure("goToCustoming is not built yet"); }
void Button::getCustom() { throw platform::Failure("getCustom is not built yet"); }
void Button::language() { throw platform::Failure("language is not built yet"); }

}
