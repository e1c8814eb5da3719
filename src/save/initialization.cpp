// First run and upgrade: at every start the save file exists and carries the current version before any command reads it.
#include "save/initialization.hpp"

#include "flow/main.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/storage.hpp"
#include "save/puzzles.hpp"
#include "save/save_file.hpp"

namespace wordmole {

void Initialization::awake()
{
    Initialize();
    data = object().get_component<Main>().ReadData();
    Updata(static_cast<float>(data->version));
}

void Initialization::Initialize()
{
    // An existing file is left alone, whatever it holds.
    if (storage().exists(save_file_path(storage())))
        return;

    Data record;
    record.version = newestVersion;
    record.language = "Chinese";

    auto& puzzles = object().get_component<Puzzles>();
    record.puzzle_default_1 = puzzles.reset_puzzle("puzzle_default_1");
    record.puzzle_default_2 = puzzles.reset_puzzle("puzzle_default_2");
    record.puzzle_default_3 = puzzles.reset_puzzle("puzzle_default_3");
    record.puzzle_default_4 = puzzles.reset_puzzle("puzzle_default_4");

    // 45 empty pairs per custom list, one per row of the editor.
    for (auto* list : {&record.puzzle_custom_1, &record.puzzle_custom_2, &record.puzzle_custom_3, &record.puzzle_custom_4}) {
        for (int pair = 0; pair < 45; ++pair) {
            list->push_back("");
            list->push_back("");
        }
    }

    log().write("初始存檔完成");
    write_save_file(storage(), record);
}

void Initialization::Updata(float input)
{
    // A float from an int version: 14, 16 and 18 are exact and rounding keeps
    // order, so every comparison comes out as it would on the integers.
    if (!(input < newestVersion))
        return;

    Data old = read_save_file(storage());

    Data record;
    record.version = newestVersion;
    record.language = std::move(old.language);
    record.puzzle_default_1 = std::move(old.puzzle_default_1);
    record.puzzle_default_2 = std::move(old.puzzle_default_2);
    record.puzzle_default_3 = std::move(old.puzzle_default_3);
    record.puzzle_default_4 = std::move(old.puzzle_default_4);
    record.puzzle_custom_1 = std::move(old.puzzle_custom_1);
    record.puzzle_custom_2 = std::move(old.puzzle_custom_2);
    record.puzzle_custom_3 = std::move(old.puzzle_custom_3);
    record.puzzle_custom_4 = std::move(old.puzzle_custom_4);

    auto& puzzles = object().get_component<Puzzles>();
    if (input < 14)
        record.puzzle_default_3 = puzzles.reset_puzzle("puzzle_default_3");
    if (input < 16)
        record.puzzle_default_4 = puzzles.reset_puzzle("puzzle_default_4");

    log().write("更新後重新存檔完成");
    write_save_file(storage(), record);
}

}
