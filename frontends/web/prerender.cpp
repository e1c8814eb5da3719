// Build step: starts the game as the page does, runs the two frames of the first layout and writes the
// element tree into the page as HTML, node for node what app.js would build, so the set-up screen
// paints before the module has loaded. The children of an element that is off, and those HTML cannot
// hold (an input field's label), are left out and the element marked data-later; the page builds them
// once it takes the nodes over.
// Run with node: wordmole_prerender.js TEMPLATE OUTPUT
#include "flow/main.hpp"
#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/memory_storage.hpp"
#include "platform/random.hpp"
#include "platform/rich_text.hpp"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Text and attribute values: nothing a scene holds can become markup.
std::string escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// No style attributes anywhere: the page's Content-Security-Policy allows no
// inline style. A run's colour and a label's own colour and alpha come with the
// hand-over, where app.js sets them through the CSSOM (which the policy
// allows); until then they show in the stylesheet's colour at full strength.
void write_runs(std::ostream& out, const platform::Element& element)
{
    for (const auto& run : platform::rich_text_runs(element.text())) {
        if (run.color)
            out << "<span class=\"run\">" << escape(run.text) << "</span>";
        else
            out << escape(run.text);
    }
}

void write_element(std::ostream& out, const platform::Element& element)
{
    const auto kind = element.kind();
    std::string classes = "is-" + std::string(platform::kind_name(kind));
    std::istringstream styles(element.style());
    for (std::string name; styles >> name;)
        classes += " " + name;
    const char* tag = "div";
    std::string attributes;
    switch (kind) {
    case platform::ElementKind::Button:
        tag = "button";
        attributes = " type=\"button\"";
        break;
    case platform::ElementKind::InputField:
        tag = "input";
        attributes = " type=\"text\" autocomplete=\"off\" spellcheck=\"false\" autocapitalize=\"off\"";
        if (element.numeric())
            attributes += " inputmode=\"numeric\" enterkeyhint=\"done\"";
        if (!element.placeholder().empty())
            attributes += " placeholder=\"" + escape(element.placeholder()) + "\"";
        attributes += " value=\"" + escape(element.text()) + "\"";
        break;
    case platform::ElementKind::Dropdown:
        tag = "select";
        break;
    case platform::ElementKind::Text:
        tag = "span";
        break;
    default:
        break;
    }
    out << "<" << tag << attributes << " class=\"" << escape(classes) << "\"";
    if (!element.name().empty())
        out << " data-name=\"" << escape(element.name()) << "\"";
    // Children HTML cannot hold (an input's, a select's) come later too.
    const bool later = element.child_count() > 0
        && (!element.active() || kind == platform::ElementKind::InputField || kind == platform::ElementKind::Dropdown);
    if (!element.active())
        out << " hidden";
    if (later)
        out << " data-later";
    out << ">";
    if (kind == platform::ElementKind::InputField)
        return;  // a void element
    if (kind == platform::ElementKind::Dropdown) {
        const auto& options = element.options();
        const bool listed = std::find(options.begin(), options.end(), element.text()) != options.end();
        for (const auto& caption : options)
            out << "<option value=\"" << escape(caption) << "\"" << (caption == element.text() ? " selected" : "")
                << ">" << escape(caption) << "</option>";
        // A caption that is not one of the choices still shows as chosen.
        if (!listed)
            out << "<option value=\"" << escape(element.text()) << "\" selected>" << escape(element.text())
                << "</option>";
    }
    if (kind == platform::ElementKind::Text) {
        if (element.child_count() > 0) {
            // A label with children of its own keeps its runs in a span first.
            out << "<span>";
            write_runs(out, element);
            out << "</span>";
        } else {
            write_runs(out, element);
        }
    }
    if (!later) {
        for (int i = 0; i < element.child_count(); ++i)
            write_element(out, element.child(i));
    }
    out << "</" << tag << ">";
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: wordmole_prerender TEMPLATE OUTPUT\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream page;
        page << in.rdbuf();
        std::string html = std::move(page).str();
        const std::string_view begin = "<!--scene-->";
        const std::string_view end = "<!--/scene-->";
        const auto from = html.find(begin);
        const auto to = html.find(end);
        if (!in || from == std::string::npos || to == std::string::npos || to < from)
            throw std::runtime_error(std::string("no ") + std::string(begin) + "..." + std::string(end) + " in "
                                     + argv[1]);

        platform::DebugLog log([](std::string_view) {});
        // A first visit: nothing saved yet; the save the game writes stays here.
        platform::MemoryStorage storage("/wordmole");
        platform::RandomSource random(1);
        wordmole::Game game(log, storage, random);
        game.start();
        // The set-up layout is in place once the first request is promoted.
        for (int frame = 0; frame < wordmole::Main::promotion_steps; ++frame)
            game.frame();
        std::ostringstream tree;
        for (const platform::Element* element : game.scene().elements()) {
            if (!element->parent())
                write_element(tree, *element);
        }

        html.replace(from, to + end.size() - from, tree.str());
        std::ofstream out(argv[2], std::ios::binary);
        out << html;
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "wordmole_prerender: " << error.what() << "\n";
        return 1;
    }
}
