// Button: the custom-list editor (open a list, save its rows) and the title toggle.
#include "flow/button.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"

#include <string>
#include <vector>

namespace wordmole {

void Button::goToCustoming(platform::Element& buttonPart)
{
    main().control = "customing";
    const Data data = main().ReadData();
    platform::Element& rows = text_control().Object_customing->child(1).child(0);

    struct List {
        const char* button;
        const char* key;
        const char* caption;
        const std::vector<std::string>& entries;
    };
    const List lists[] = {
        {"Button_custom1", "custom1", "自訂一", data.puzzle_custom_1},
        {"Button_custom2", "custom2", "自訂二", data.puzzle_custom_2},
        {"Button_custom3", "custom3", "自訂三", data.puzzle_custom_3},
        {"Button_custom4", "custom4", "自訂四", data.puzzle_custom_4},
    };
    for (const List& list : lists) {
        if (buttonPart.name() != list.button)
            continue;
        round().customPart = list.key;
        text_control().Text_customingPart->set_text(list.caption);
        for (int r = 0; r < rows.child_count(); ++r) {
            rows.child(r).child(0).set_text(list.entries.at(2 * r));
            rows.child(r).child(1).set_text(list.entries.at(2 * r + 1));
        }
        break;
    }

    // Relative, and whatever button was pressed: every opening moves the rows again.
    rows.set_position(rows.position() + platform::Vec3{0, -4500, 0});
}

void Button::getCustom()
{
    platform::Element& rows = text_control().Object_customing->child(1).child(0);
    const int label = rows.child(0).child(0).child_count() - 1;
    for (int r = 0, order = 0; r < rows.child_count(); ++r, order += 2) {
        const std::string people = rows.child(r).child(0).child(label).text();
        if (people.empty())
            continue;
        const std::string spy = rows.child(r).child(1).child(label).text();
        if (spy.empty())
            continue;
        // One full save per row. With no list opened yet the key matches no
        // list, and the save rewrites the file unchanged.
        main().SaveData(round().customPart.value_or(""), order, people, spy);
    }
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
