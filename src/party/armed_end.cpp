// Players get a round that a stray tap cannot end: while the round has no
// verdict, a first tap on 結束這局 shows "再按一次結束這局" and a second within
// the arm time ends it; after a verdict one tap does.
#include "party/armed_end.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

namespace wordmole {

void ArmedEnd::start()
{
    m_end = ArmedButton(object().get_component<TextControl>().Button_end.pointer(), scene().find("Text_endArmed"));
    // A decided round has nothing left to lose.
    m_end.watch(events(), this,
                [](const platform::Component& me) { return !me.object().get_component<Temporality>().stopGame; });
}

}
