// One table per phone: while another tab holds it, this one shows the notice, runs no tap but 在這裡玩's and
// writes no file, so two tabs never keep two rounds or count one verdict twice.
#include "party/one_table.hpp"

#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void OneTable::start()
{
    m_started = true;
    m_notice = scene().find("Object_otherTab");
    m_play_here = scene().find("Button_playHere");
    // Whatever another part made of the tap (an arming), nothing runs here.
    events().subscribe<TapArriving>([this](const TapArriving& tap) {
        if (!m_held && &tap.button != m_play_here)
            tap.held = TapOutcome::Ignored;
    });
    show();
}

void OneTable::guard(platform::GatedStorage& files)
{
    m_files = &files;
    show();
}

void OneTable::set_held(bool held)
{
    if (held && m_started)
        return;
    m_held = held;
    show();
}

void OneTable::playHere()
{
    if (!m_held)
        m_wanted = true;
}

void OneTable::show()
{
    if (m_files)
        m_files->set_open(m_held);
    if (m_notice)
        m_notice->set_active(!m_held);
}

void OneTable::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("playHere", [this](platform::Element&) { playHere(); });
}
}
