// One table per phone: a tab that does not hold the table shows 遊戲已在另一個分頁開啟 and writes nothing;
// 在這裡玩 takes it over.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/gated_storage.hpp"

namespace platform {
class FrameLoop;
}

namespace wordmole {

class OneTable final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // The files every write of the game goes through (the game's own, given once it is wired).
    void guard(platform::GatedStorage& files);
    // The page's news: this tab holds the table, or another tab does. Before the start it says where
    // the game begins. After the start a tab only ever loses it: what it read may be older than what
    // the other tab wrote since, so it writes again only after a new start has read the files.
    void set_held(bool held);
    // The command "playHere": the players want the table in this tab; the page takes it and starts again.
    void playHere();

    bool held() const { return m_held; }
    bool wanted() const { return m_wanted; }

private:
    void show();

    platform::GatedStorage* m_files = nullptr;
    platform::Element* m_notice = nullptr;     // Object_otherTab
    platform::Element* m_play_here = nullptr;  // Button_playHere
    bool m_held = true;
    bool m_started = false;
    bool m_wanted = false;
};

}
