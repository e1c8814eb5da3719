// Button: the custom-list editor (open a list, save its rows) and the title toggle.
#include "flow/button.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"
#include "save/word_lists.hpp"

#include <exception>
#include <string>
#include <vector>

namespace wordmole {

namespace {

// How far each opening of the editor moves its rows.
constexpr platform::Vec3 rows_move{0, -4500, 0};

}

platform::Element& editor_rows(const platform::Scene& scene)
{
    platform::Element* rows = scene.find(editor_rows_name);
    if (!rows)
        throw platform::Failure(std::string("the scene has no \"") + std::string(editor_rows_name) + "\"");
    return *rows;
}

void Button::goToCustoming(platform::Element& buttonPart)
{
    // Told whether the rows were filled or the opening stopped on the way.
    try {
        open_editor(buttonPart);
    } catch (const std::exception&) {
        events().publish(EditorOpened{});
        throw;
    }
    events().publish(EditorOpened{});
}

void Button::open_editor(platform::Element& buttonPart)
{
    main().request(Customing);
    const Data data = main().ReadData();
    platform::Element& rows = editor_rows(scene());

    for (const WordList& list : word_lists) {
        if (!list.custom() || buttonPart.name() != "Button_" + std::string(list.key))
            continue;
        round().customPart = std::string(list.key);
        text_control().Text_customingPart->set_text(std::string(list.caption));
        const std::vector<std::string>& entries = data.*list.member;
        for (int row = 0; row < rows.child_count(); ++row) {
            rows.child(row).child(0).set_text(entries.at(2 * row));
            rows.child(row).child(1).set_text(entries.at(2 * row + 1));
        }
        break;
    }

    // Relative, and whatever button was pressed: every opening moves the rows again.
    rows.set_position(rows.position() + rows_move);
}

void Button::getCustom()
{
    try {
        save_rows();
    } catch (const std::exception&) {
        events().publish(EditorSaved{false});
        throw;
    }
    events().publish(EditorSaved{true});
}

void Button::save_rows()
{
    // Every row holding two words, stored in one write that leaves what one full save per row would. With
    // no list opened yet the key matches no list, and the save rewrites the file unchanged.
    std::vector<StoredPair> pairs;
    std::exception_ptr stopped;
    try {
        platform::Element& rows = editor_rows(scene());
        const int label = rows.child(0).child(0).child_count() - 1;
        for (int row = 0, order = 0; row < rows.child_count(); ++row, order += 2) {
            std::string people = rows.child(row).child(0).child(label).text();
            if (people.empty())
                continue;
            std::string spy = rows.child(row).child(1).child(label).text();
            if (spy.empty())
                continue;
            pairs.push_back({order, std::move(people), std::move(spy)});
        }
    } catch (const std::exception&) {
        // A row that cannot be read stops the command there, after the rows above it are stored.
        stopped = std::current_exception();
    }
    main().store_pairs(round().customPart.value_or(""), pairs);
    if (stopped)
        std::rethrow_exception(stopped);
}

void Button::language()
{
    const std::optional<std::string> language = main().ReadData().language;
    // The file is written before the title changes, so a failed save leaves the title alone.
    if (language == "Chinese") {
        main().SaveData(std::string("English"));
        text_control().Text_title->set_text("Kestrova");
    } else if (language == "English") {
        main().SaveData(std::string("Chinese"));
        text_control().Text_title->set_text("Tamsk");
    }
}

}
