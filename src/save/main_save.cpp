// Main: the save file's operations. Each reads Data.json afresh and, for a save, writes it whole.
#include "flow/main.hpp"

#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/storage.hpp"
#include "save/puzzles.hpp"
#include "save/save_file.hpp"

#include <cstdint>

namespace wordmole {

namespace {

using List = std::vector<std::string> Data::*;

struct BuiltInList {
    const char* puzzle;  // the short key a game consumes by
    const char* key;     // the long key reset_puzzle takes
    List list;
};

constexpr BuiltInList built_in_lists[] = {
    {"default_1", "puzzle_default_1", &Data::puzzle_default_1},
    {"default_2", "puzzle_default_2", &Data::puzzle_default_2},
    {"default_3", "puzzle_default_3", &Data::puzzle_default_3},
    {"default_4", "puzzle_default_4", &Data::puzzle_default_4},
};

struct CustomList {
    const char* puzzle;
    List list;
};

constexpr CustomList custom_lists[] = {
    {"custom1", &Data::puzzle_custom_1},
    {"custom2", &Data::puzzle_custom_2},
    {"custom3", &Data::puzzle_custom_3},
    {"custom4", &Data::puzzle_custom_4},
};

// Entry `index` of the list, or Failure when there is none. 64 bits, so that
// `order` + 1 cannot overflow.
std::string& entry(std::vector<std::string>& list, std::int64_t index, const std::string& puzzle)
{
    if (index < 0 || index >= static_cast<std::int64_t>(list.size()))
        throw platform::Failure("no entry " + std::to_string(index) + " in \"" + puzzle + "\" ("
                                + std::to_string(list.size()) + " entries)");
    return list[static_cast<std::size_t>(index)];
}

// The last step of every save: the whole record and one line feed replace the
// file, and only once it is written does the log say so.
void write_record(platform::Component& main, const Data& data)
{
    write_save_file(main.storage(), data);
    main.log().write("成功存檔");
}

}

Data Main::ReadData()
{
    return read_save_file(storage());
}

void Main::SaveData(const std::string& puzzle, int order)
{
    Data data = ReadData();
    for (const auto& built_in : built_in_lists) {
        if (puzzle != built_in.puzzle)
            continue;
        std::vector<std::string>& list = data.*built_in.list;
        entry(list, order, puzzle);  // fails when there is no entry `order`
        list.erase(list.begin() + order);
        // A list is never left empty: it starts again from the full built-in list.
        if (list.empty())
            list = object().get_component<Puzzles>().reset_puzzle(built_in.key);
        break;
    }
    write_record(*this, data);
}

void Main::SaveData(const std::string& puzzle, int order, const std::string& people, const std::string& spy)
{
    Data data = ReadData();
    for (const auto& custom : custom_lists) {
        if (puzzle != custom.puzzle)
            continue;
        std::vector<std::string>& list = data.*custom.list;
        entry(list, order, puzzle) = people;
        entry(list, std::int64_t{order} + 1, puzzle) = spy;
        break;
    }
    write_record(*this, data);
}

void Main::SaveData(const std::string& language)
{
    Data data = ReadData();
    data.language = language;
    write_record(*this, data);
}

}
