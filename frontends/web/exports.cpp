// The functions the page calls. Each one reaches the single WebApp and never lets an exception cross into JavaScript.
#include "web_app.hpp"

#include "flow/main.hpp"
#include "game/page_contract.hpp"
#include "platform/readable_pulse.hpp"

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

namespace {

// Heap-owned: the browser calls back into us long after any main() would return.
std::unique_ptr<wordmole::web::WebApp> app;
const std::string nothing;

// JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, console_error, (const char* what), { console.error("error: " + UTF8ToString(what)); });
// clang-format on

void report(const std::exception& error)
{
    console_error(error.what());
}

}

extern "C" {

// Creates the game and starts it; 0 when that failed (see the console).
EMSCRIPTEN_KEEPALIVE int wordmole_start()
{
    try {
        if (!app)
            app = std::make_unique<wordmole::web::WebApp>();
        app->start();
        return 1;
    } catch (const std::exception& error) {
        report(error);
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE const char* wordmole_describe()
{
    try {
        return app ? app->describe().c_str() : nothing.c_str();
    } catch (const std::exception& error) {
        report(error);
        return nothing.c_str();
    }
}

EMSCRIPTEN_KEEPALIVE const char* wordmole_frame()
{
    try {
        return app ? app->frame().c_str() : nothing.c_str();
    } catch (const std::exception& error) {
        report(error);
        return nothing.c_str();
    }
}

// A player's tap at `ms` of the page's steady clock, through the table's tap
// filter: a TapOutcome value, as wordmole_contract names them.
EMSCRIPTEN_KEEPALIVE int wordmole_tap(int id, double ms)
{
    try {
        return app ? app->tap(id, ms) : 1;
    } catch (const std::exception& error) {
        report(error);
        return 1;
    }
}

// The back gesture at `ms` of the page's clock (the page calls it on
// popstate): a TapOutcome value of the tap on the button back stands for on
// this screen, or back_leaves on the set-up screen.
EMSCRIPTEN_KEEPALIVE int wordmole_back(double ms)
{
    try {
        return app ? app->back(ms) : wordmole::back_leaves;
    } catch (const std::exception& error) {
        report(error);
        return wordmole::back_leaves;
    }
}

// The page's clock once per animation frame: an armed answer runs out.
EMSCRIPTEN_KEEPALIVE void wordmole_clock(double ms)
{
    try {
        if (app)
            app->clock(ms);
    } catch (const std::exception& error) {
        report(error);
    }
}

EMSCRIPTEN_KEEPALIVE void wordmole_set_text(int id, const char* text)
{
    try {
        if (app)
            app->set_text(id, text ? text : "");
    } catch (const std::exception& error) {
        report(error);
    }
}

// 1 while the editor shows rows that are not stored: the page asks before it is left.
EMSCRIPTEN_KEEPALIVE int wordmole_unsaved_edits()
{
    try {
        return app && app->unsaved_edits() ? 1 : 0;
    } catch (const std::exception& error) {
        report(error);
        return 0;
    }
}

// What the page should play now (a touch, a vibration, a tone), as the bits
// wordmole_contract's "cues" name; 0 when nothing happened since the last call.
EMSCRIPTEN_KEEPALIVE int wordmole_cues()
{
    try {
        return app ? app->cues() : 0;
    } catch (const std::exception& error) {
        report(error);
        return 0;
    }
}

// The page's service worker has a new version ready: the set-up screen offers it.
EMSCRIPTEN_KEEPALIVE void wordmole_update_waiting()
{
    try {
        if (app)
            app->update_waiting();
    } catch (const std::exception& error) {
        report(error);
    }
}

// 1 once the players took the new version: the page reloads into it.
EMSCRIPTEN_KEEPALIVE int wordmole_update_accepted()
{
    try {
        return app && app->update_accepted() ? 1 : 0;
    } catch (const std::exception& error) {
        report(error);
        return 0;
    }
}

// The browser's lock on the table: 1 this tab holds it, 0 another does. Called before wordmole_start (a
// tab without the table must not write even the files a first start creates), then when it is lost.
EMSCRIPTEN_KEEPALIVE void wordmole_table(int held)
{
    try {
        if (!app)
            app = std::make_unique<wordmole::web::WebApp>();
        app->table(held != 0);
    } catch (const std::exception& error) {
        report(error);
    }
}

// 1 once the players tapped 在這裡玩: the page takes the lock from the other tab and starts again.
EMSCRIPTEN_KEEPALIVE int wordmole_table_wanted()
{
    try {
        return app && app->table_wanted() ? 1 : 0;
    } catch (const std::exception& error) {
        report(error);
        return 0;
    }
}

// The page's address without its fragment, and the fragment ("#..." or empty), once after wordmole_start.
EMSCRIPTEN_KEEPALIVE void wordmole_link(const char* address, const char* fragment)
{
    try {
        if (app)
            app->link(address, fragment);
    } catch (const std::exception& error) {
        report(error);
    }
}

// Frames a screen request takes to become the current screen (the set-up
// screen's layout is in place after that many frames).
EMSCRIPTEN_KEEPALIVE int wordmole_promotion_steps()
{
    return wordmole::Main::promotion_steps;
}

// What the page relies on, as JSON: the tap outcomes' values, the change bits
// of wordmole_frame's entries and the names of the elements it handles.
EMSCRIPTEN_KEEPALIVE const char* wordmole_contract()
{
    // page_contract_json() as written when the module was built; a raw string ends with a NUL.
    return wordmole::page_contract_text().data();
}

// The least alpha the page draws a blinking prompt with.
EMSCRIPTEN_KEEPALIVE double wordmole_pulse_floor()
{
    return platform::pulse_floor;
}
}
