// The whole game as the page sees it: one owned object the exported functions reach, never main()'s stack.
#pragma once

#include "web_storage.hpp"

#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/random.hpp"

#include <string>

namespace wordmole::web {

// The page talks to the game in element ids (indices of the scene's pre-order
// list) and JSON texts it parses; the texts stay valid until the next call.
class WebApp {
public:
    WebApp();

    // Wakes the components and runs the before-first-frame steps; once.
    void start();
    // Every element once, parents before children: id, parent id, name, kind,
    // style, on, text or rich-text runs, colour, position, options,
    // placeholder, numeric, multiline.
    const std::string& describe();
    // Runs one frame; then what changed since the last call, one entry per
    // element with the bits of the change and only the changed values, or ""
    // when nothing changed.
    const std::string& frame();
    // A tap on element `id` at `ms` of the page's clock through the party
    // features' filter; the TapOutcome as a number.
    int tap(int id, double ms);
    // The back gesture at `ms`: a TapOutcome as a number, or back_leaves.
    int back(double ms);
    void clock(double ms);
    // The editor is on screen with rows not stored: leaving the page asks first.
    bool unsaved_edits();
    // The cues the page plays since the last call, as the bits of page_contract.hpp.
    int cues();
    // A new version of the page is downloaded and ready; update_accepted(): the players took it.
    void update_waiting();
    bool update_accepted();
    // The browser's lock: this tab holds the table, or another does (told once before start(), then
    // whenever it is lost); table_wanted(): the players tapped 在這裡玩, the page takes the table over.
    void table(bool held);
    bool table_wanted();
    // The page's address at its start, without and with its fragment: links start with the one,
    // a shared list comes in the other.
    void link(std::string address, std::string fragment);
    // What a player typed into input field `id`, or chose in dropdown `id`.
    void set_text(int id, std::string text);
    // The text 複製 in the editor handed over since the last call, or "": the page puts it on the clipboard.
    const std::string& copied_text();

private:
    platform::Element& element(int id);

    platform::DebugLog m_log;
    WebStorage m_storage;
    platform::RandomSource m_random;
    Game m_game;
    std::string m_out;
    std::string m_copied;  // the last text copied_text() handed over
    int m_touches = 0;     // the parts' counts the page has played
    int m_alarms = 0;
    bool m_started = false;
};

}
