// First run and upgrade: at every start the save file exists and carries the current version before any command reads it.
#include "save/initialization.hpp"

#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/storage.hpp"
#include "save/puzzles.hpp"
#include "save/save_file.hpp"
#include "save/word_lists.hpp"

namespace wordmole {

void Initialization::awake()
{
    Initialize();
    data = read_save_file(storage());
    Updata(static_cast<float>(data->version));
    mend_torn_lists();
}

void Initialization::Initialize()
{
    // An existing file is left alone, whatever it holds.
    if (storage().exists(save_file_path(storage())))
        return;

    Data record;
    record.version = newestVersion;
    record.language = "Chinese";

    // Built-in lists in full; custom lists as empty pairs, one per row of the editor.
    auto& puzzles = object().get_component<Puzzles>();
    for (const WordList& list : word_lists) {
        if (list.custom())
            record.*list.member = std::vector<std::string>(2 * custom_list_pairs, "");
        else
            record.*list.member = puzzles.reset_puzzle(std::string(list.save_key));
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

    Data record = read_save_file(storage());
    record.version = newestVersion;

    auto& puzzles = object().get_component<Puzzles>();
    for (const WordList& list : word_lists) {
        if (list.renewed_below && input < *list.renewed_below)
            record.*list.member = puzzles.reset_puzzle(std::string(list.save_key));
    }

    log().write("更新後重新存檔完成");
    write_save_file(storage(), record);
}

void Initialization::mend_torn_lists()
{
    // Builds before the pair left in one write could be killed between its
    // two words: the list lost one word, and every later pair was shifted.
    Data record = read_save_file(storage());
    std::vector<std::string_view> mended;
    auto& puzzles = object().get_component<Puzzles>();
    for (const WordList& list : word_lists) {
        if (!list.custom() && (record.*list.member).size() % 2 != 0) {
            record.*list.member = puzzles.reset_puzzle(std::string(list.save_key));
            mended.push_back(list.save_key);
        }
    }
    if (mended.empty())
        return;
    write_save_file(storage(), record);
    for (const std::string_view key : mended)
        log().write("題庫長度不對，已從內建題庫重新補滿：" + std::string(key));
}

}
