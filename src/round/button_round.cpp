// Button: the round commands. Not built yet.
#include "flow/button.hpp"

#include "platform/failure.hpp"

namespace wordmole {

void Button::Startgame() { throw platform::Failure("Startgame is not built yet"); }
void Button::showHide() { throw platform::Failure("showHide is not built yet"); }
void Button::confirm() { throw platform::Failure("confirm is not built yet"); }
void Button::answer() { throw platform::Failure("answer is not built yet"); }
void Button::end() { throw platform::Failure("end is not built yet"); }

}
