// Main: the save file's operations. Each reads Data.json afresh and, for a save, writes it whole.
#include "flow/main.hpp"

#include "game/events.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/storage.hpp"
#include "save/puzzles.hpp"
#include "save/save_file.hpp"
#include "save/word_lists.hpp"

#include <cstdint>
#include <exception>

namespace wordmole {

namespace {

// Entry `index` of the list, or Failure when there is none. 64 bits, so that
// `order` + 1 cannot overflow.
std::string& entry(std::vector<std::string>& list, std::int64_t index, const std::string& puzzle)
{
    if (index < 0 || index >= static_cast<std::int64_t>(list.size()))
        throw platform::Failure("no entry " + std::to_string(index) + " in \"" + puzzle + "\" ("
                                + std::to_string(list.size()) + " entries)");
    return list[static_cast<std::size_t>(index)];
}

// The whole record and one line feed replace the file; a write that fails is
// announced (the table tells the players why) and goes on failing.
void write_file(platform::Component& main, const Data& data)
{
    try {
        write_save_file(main.storage(), data);
    } catch (const std::exception&) {
        main.events().publish(SaveFailed{});
        throw;
    }
}

// A custom list that a pair of the editor's rows lies past the end of (a
// hand-edited file: a key given twice reads as its last value, which may be
// []) is filled up to its 45 pairs first; without that no row of it could be
// stored again. Any other list keeps its length.
void fill_rows(std::vector<std::string>& list, std::int64_t order)
{
    constexpr std::int64_t entries = 2 * std::int64_t{custom_list_pairs};
    if (order >= 0 && order + 1 < entries && order + 1 >= static_cast<std::int64_t>(list.size()))
        list.resize(static_cast<std::size_t>(entries));
}

// The last step of every save: the whole record and one line feed replace the
// file, and only once it is written does the log say so.
void write_record(platform::Component& main, const Data& data)
{
    write_file(main, data);
    main.log().write("成功存檔");
}

// One removal of SaveData(puzzle, order), on a record in memory: entry
// `order` of the built-in list `puzzle` names; nothing for any other key.
void remove_entry(platform::Component& main, Data& data, const std::string& puzzle, int order)
{
    const WordList* built_in = find_word_list(&WordList::key, puzzle);
    if (!built_in || built_in->custom())
        return;
    std::vector<std::string>& list = data.*built_in->member;
    entry(list, order, puzzle);  // fails when there is no entry `order`
    list.erase(list.begin() + order);
    // A list is never left empty: it starts again from the full built-in list.
    if (list.empty())
        list = main.object().get_component<Puzzles>().reset_puzzle(std::string(built_in->save_key));
}

}

Data Main::ReadData()
{
    return read_save_file(storage());
}

void Main::SaveData(const std::string& puzzle, int order)
{
    Data data = ReadData();
    remove_entry(*this, data, puzzle, order);
    write_record(*this, data);
}

void Main::consume_pair(const std::string& puzzle, int order)
{
    // Both removals on one record and one write: a kill between two writes
    // would leave half a pair behind and shift every later pair of the list.
    Data data = ReadData();
    remove_entry(*this, data, puzzle, order);
    remove_entry(*this, data, puzzle, order);
    write_record(*this, data);
    log().write("成功存檔");  // the second removal's line, as its own save would write it
}

void Main::SaveData(const std::string& puzzle, int order, const std::string& people, const std::string& spy)
{
    Data data = ReadData();
    const WordList* custom = find_word_list(&WordList::key, puzzle);
    if (custom && custom->custom()) {
        std::vector<std::string>& list = data.*custom->member;
        fill_rows(list, order);
        entry(list, order, puzzle) = people;
        entry(list, std::int64_t{order} + 1, puzzle) = spy;
    }
    write_record(*this, data);
}

void Main::store_pairs(const std::string& puzzle, const std::vector<StoredPair>& pairs)
{
    if (pairs.empty())
        return;
    Data data = ReadData();
    const WordList* custom = find_word_list(&WordList::key, puzzle);
    std::size_t stored = 0;
    std::exception_ptr stopped;
    for (const StoredPair& pair : pairs) {
        if (custom && custom->custom()) {
            std::vector<std::string>& list = data.*custom->member;
            fill_rows(list, pair.order);
            try {
                // Both entries checked before either changes: a pair that fails leaves nothing behind.
                entry(list, pair.order, puzzle);
                entry(list, std::int64_t{pair.order} + 1, puzzle);
            } catch (const std::exception&) {
                stopped = std::current_exception();
                break;
            }
            list[static_cast<std::size_t>(pair.order)] = pair.people;
            list[static_cast<std::size_t>(pair.order) + 1] = pair.spy;
        }
        ++stored;
    }
    if (stored > 0) {
        try {
            write_file(*this, data);
        } catch (const std::exception&) {
            // A storage too full for the whole list may still take its first pairs, as one save per pair
            // would have left them: the file is unchanged, so the pairs are saved again that way.
            for (const StoredPair& pair : pairs)
                SaveData(puzzle, pair.order, pair.people, pair.spy);
            return;
        }
        for (std::size_t line = 0; line < stored; ++line)
            log().write("成功存檔");
    }
    if (stopped)
        std::rethrow_exception(stopped);
}

void Main::SaveData(const std::string& language)
{
    Data data = ReadData();
    data.language = language;
    write_record(*this, data);
}

}
