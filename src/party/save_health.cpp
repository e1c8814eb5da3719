// The save as the table layer sees it: readable, refused or damaged; a reset that destroys nothing.
#include "party/save_health.hpp"

#include "platform/storage.hpp"
#include "save/data.hpp"
#include "save/save_file.hpp"
#include "save/word_lists.hpp"

#include <exception>

namespace wordmole::party {

SaveHealth save_health(platform::Storage& storage)
{
    const std::string path = save_file_path(storage);
    try {
        // The game creates the file at its start: missing means the write was refused.
        if (!storage.exists(path))
            return SaveHealth::Unavailable;
    } catch (const std::exception&) {
        return SaveHealth::Unavailable;
    }
    try {
        read_save_file(storage);
        return SaveHealth::Fine;
    } catch (const std::exception&) {
    }
    try {
        storage.read_text(path);
    } catch (const std::exception&) {
        return SaveHealth::Unavailable;
    }
    return SaveHealth::Damaged;
}

std::optional<std::string> storage_refusal(SaveHealth health, const platform::Storage& storage)
{
    switch (health) {
    case SaveHealth::Fine:
        return std::nullopt;
    case SaveHealth::Unavailable:
        // Natively the player can do something about the folder: say which one.
        if (const auto folder = storage.folder())
            return "遊戲無法存檔到 " + *folder + "（資料夾唯讀或磁碟已滿），內建題庫無法使用；可以自己出題";
        return "瀏覽器不讓遊戲存檔，內建題庫無法使用；可以自己出題";
    case SaveHealth::Damaged:
        return "存檔讀不出來，內建題庫無法使用；可以自己出題，或按「重設存檔」重新開始";
    }
    return std::nullopt;
}

std::string backup_path(platform::Storage& storage)
{
    // A new key for every reset: an older copy is never written over.
    const std::string base = save_file_path(storage) + ".backup";
    for (int n = 1;; ++n) {
        const std::string path = base + std::to_string(n);
        if (!storage.exists(path))
            return path;
    }
}

void reset_save(platform::Storage& storage)
{
    const std::string old = storage.read_text(save_file_path(storage));
    storage.write_text(backup_path(storage), old);

    // The record a first start writes.
    Data record;
    record.version = newest_version;
    record.language = "Chinese";
    for (const WordList& list : word_lists) {
        if (list.custom()) {
            record.*list.member = std::vector<std::string>(2 * custom_list_pairs, "");
        } else {
            record.*list.member = list.builtin_words();
        }
    }
    write_save_file(storage, record);
}

std::optional<std::vector<std::string>> stored_list(platform::Storage& storage, const std::optional<std::string>& key)
{
    const WordList* list = key ? find_word_list(&WordList::key, *key) : nullptr;
    if (!list || !list->custom())
        return std::nullopt;
    try {
        return read_save_file(storage).*list->member;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}
