// Storage health: a start the save cannot serve says why, the armed reset keeps every old save,
// two games on one save never write stale rows over each other, and a halfway save says what it kept.
#include "game/game.hpp"
#include "party/editor_report.hpp"
#include "party/save_health.hpp"
#include "party/tap_filter.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "save/save_file.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using wordmole::Game;
using wordmole::TapOutcome;
using wordmole::party::SaveHealth;

namespace {

// Files in memory that can refuse, as a browser's storage does.
class RefusingStorage final : public platform::Storage {
public:
    // Writes still lets exists and read_text work, so an old save stays readable; Everything makes
    // them throw too. write_text refuses under either.
    enum class Refuse { Nothing, Writes, Everything };
    Refuse refuse = Refuse::Nothing;
    // A negative count sets no limit, since only a count above 0 is lowered. With 2, two writes go
    // through and the third throws.
    int writes_left = -1;                     // once 0, every write fails, as a storage that fills up does
    // The length is in bytes and a file of exactly this size still fits; npos is never exceeded.
    std::size_t largest = std::string::npos;  // a longer file is refused, as a nearly full storage refuses it
    // The tests also read and fill this map directly, which gets past every refusal and leaves
    // writes_left alone.
    std::map<std::string, std::string> files;

    std::string data_path() const override { return "/wordmole"; }
    bool exists(const std::string& path) override
    {
        // It throws instead of answering false: a storage that is switched off must not look like
        // one that has no save yet.
        if (refuse == Refuse::Everything)
            throw platform::Failure("browser storage is not available");
        return files.count(path) != 0;
    }
    std::string read_text(const std::string& path) override
    {
        if (refuse == Refuse::Everything || files.count(path) == 0)
            throw platform::Failure("cannot read \"" + path + "\"");
        return files.at(path);
    }
    void write_text(const std::string& path, std::string_view text) override
    {
        // The check comes before any change, so a refused write leaves the old text in place and
        // doesn't use up writes_left.
        if (refuse != Refuse::Nothing || writes_left == 0 || text.size() > largest)
            throw platform::Failure("cannot write \"" + path + "\": browser storage refused it");
        if (writes_left > 0)
            --writes_left;
        files[path] = std::string(text);
    }
};

// A game started on `storage`, on the set-up screen.
struct Table {
    // log and random are declared before game because the Game gets references to both: they are
    // built first and destroyed last.
    platform::DebugLog log;
    platform::RandomSource random{5};
    std::unique_ptr<Game> game;

    // The storage belongs to the caller and must outlive the table. Tests change its refusals
    // after the start and expect the running game to meet them.
    explicit Table(platform::Storage& storage) : game(std::make_unique<Game>(log, storage, random))
    {
        game->start();
        settle();
    }
    // The result of find is dereferenced unchecked, so the name has to exist in the scene.
    platform::Element& element(std::string_view name) { return *game->scene().find(name); }
    void settle()
    {
        // The number of frames is fixed and nothing waits for the game to come to rest. A change
        // that takes more than three frames is not seen by the checks after it.
        for (int i = 0; i < 3; ++i)
            game->frame();
    }
    // The time of the tap is passed in, so the tests hit a time limit to the millisecond without
    // sleeping. The outcome is taken before the frames run.
    TapOutcome tap(std::string_view name, std::int64_t ms)
    {
        const TapOutcome outcome = game->tap(element(name), ms);
        settle();
        return outcome;
    }
    // The path follows the scene's layout: below this element, child r is a row, and its children
    // 0 and 1 are the fields of the pair's two words.
    platform::Element& rows() { return element("Object_customing").child(1).child(0); }
    void row(int r, const std::string& first, const std::string& second)
    {
        rows().child(r).child(0).set_text(first);
        rows().child(r).child(1).set_text(second);
    }
};

// The double slash matters: the map compares keys as plain text, so this must be spelled just as
// the game builds the path.
const std::string save_key = "/wordmole//Data.json";

// The data directory on a disk that is full once `full` is set: every write gets the kernel's own ENOSPC.
class FullDisk final : public platform::DiskStorage {
public:
    using DiskStorage::DiskStorage;
    bool full = false;

protected:
    // The base class has already opened the file. Putting /dev/full under the same descriptor
    // number lets its own writing and error handling run unchanged and fail for real. If the
    // device can't be opened, the assertion leaves only this function, and nothing is written.
    void write_all(int descriptor, std::string_view text, const std::string& path) override
    {
        if (full) {
            const int device = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(device, 0);
            ::dup2(device, descriptor);
            ::close(device);
        }
        DiskStorage::write_all(descriptor, text, path);
    }
};
}

TEST(StorageHealth, AStartTheSaveCannotServeSaysWhyAndTypedWordsStillPlay)
{
    struct Case {
        const char* what;
        RefusingStorage::Refuse refuse;
        const char* save;  // nullptr: none
        SaveHealth health;
        const char* reason;
    };
    // The first two differ for the storage but not for the player: same health, same text. The
    // third is JSON cut off in the middle, readable as a file but not as a save, and the only case
    // whose reason mentions the reset.
    const Case cases[] = {
        {"switched off", RefusingStorage::Refuse::Everything, nullptr, SaveHealth::Unavailable,
         "瀏覽器不讓遊戲存檔，內建題庫無法使用；可以自己出題"},
        {"full before the first visit", RefusingStorage::Refuse::Writes, nullptr, SaveHealth::Unavailable,
         "瀏覽器不讓遊戲存檔，內建題庫無法使用；可以自己出題"},
        {"damaged", RefusingStorage::Refuse::Nothing, "{\"version\":18,", SaveHealth::Damaged,
         "存檔讀不出來，內建題庫無法使用；可以自己出題，或按「重設存檔」重新開始"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefusingStorage storage;
        if (c.save)
            storage.files[save_key] = c.save;
        // Set before the Table is built, because its constructor starts the game and that start
        // has to meet the refusal.
        storage.refuse = c.refuse;
        Table t(storage);
        EXPECT_EQ(wordmole::party::save_health(storage), c.health);
        EXPECT_EQ(t.element("Button_resetSave").visible(), c.health == SaveHealth::Damaged);
        // Counts without typed words make the start depend on the built-in list, which is what the
        // save can't provide here.
        t.element("InputField_people").set_text("2");
        t.element("InputField_spy").set_text("1");
        // Ran means that the tap was carried out, not that a round began; the control value below
        // shows that the game stayed on the set-up screen.
        EXPECT_EQ(t.tap("Button_start", 0), TapOutcome::Ran);
        EXPECT_EQ(t.game->main().control, "ready_OK");
        EXPECT_TRUE(t.element("Text_startReason").visible());
        EXPECT_EQ(t.element("Text_startReason").text(), c.reason);
        t.game->call("goToCustom");
        t.settle();
        t.game->call("goToReady");
        t.settle();
        EXPECT_FALSE(t.element("Text_startReason").active());  // the next visit starts without it
        // Brings the reason back after the visit elsewhere removed it; otherwise the check after
        // the field change would pass with nothing to clear.
        t.tap("Button_start", 500);

        t.element("InputField_customPeople").set_text("拿鐵");
        t.settle();
        EXPECT_FALSE(t.element("Text_startReason").visible());  // gone once a field changes
        t.element("InputField_customSpy").set_text("卡布奇諾");
        t.tap("Button_start", 1000);
        // The same button now begins a round, although the storage is as unusable as before.
        EXPECT_EQ(t.game->main().control, "distribute_OK");
    }
}

TEST(StorageHealth, AWriteRefusedUnderAReadableSaveSaysWhyStartsNothingAndLosesNothing)
{
    wordmole::testing::TemporaryDirectory directory;
    RefusingStorage browser;
    FullDisk disk(directory.path());
    struct Case {
        const char* what;
        // A reference to the base class lets one loop drive both storages; they are declared above
        // the cases and so outlive them.
        platform::Storage& storage;
        std::function<void()> refuse;  // from now on every write fails
        std::string reason;
    };
    const Case cases[] = {
        {"browser storage refusing writes", browser, [&] { browser.refuse = RefusingStorage::Refuse::Writes; },
         "瀏覽器不讓遊戲存檔，內建題庫無法使用；可以自己出題"},
        {"full disk", disk, [&] { disk.full = true; },
         "遊戲無法存檔到 " + directory.path().string() + "（資料夾唯讀或磁碟已滿），內建題庫無法使用；可以自己出題"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(c.storage);
        // Read after the start has written the save and before the refusal begins. Comparing with
        // it later shows that the failed start changed no byte.
        const std::string save = c.storage.read_text(wordmole::save_file_path(c.storage));
        c.refuse();
        t.element("InputField_people").set_text("2");
        t.element("InputField_spy").set_text("1");
        EXPECT_EQ(t.tap("Button_start", 0), TapOutcome::Ran);
        EXPECT_EQ(t.game->main().control, "ready_OK");
        EXPECT_TRUE(t.element("Text_startReason").visible());
        EXPECT_EQ(t.element("Text_startReason").text(), c.reason);
        EXPECT_FALSE(t.element("Button_resetSave").visible());  // the save itself is fine
        EXPECT_TRUE(t.game->round().order.empty());             // no round begun
        EXPECT_EQ(c.storage.read_text(wordmole::save_file_path(c.storage)), save);

        // Writes are still refused at this point, so the round that follows can't depend on saving
        // anything.
        t.element("InputField_customPeople").set_text("拿鐵");
        t.element("InputField_customSpy").set_text("卡布奇諾");
        t.tap("Button_start", 1000);
        EXPECT_EQ(t.game->main().control, "distribute_OK");
        // Joining the two checks both words and their sides at once: a missing word or a swap
        // gives a different text.
        EXPECT_EQ(t.game->round().cipher_people.value_or("") + t.game->round().cipher_spy.value_or(""), "拿鐵卡布奇諾");
    }
}

TEST(StorageHealth, ResetTakesTwoTapsAndKeepsEveryOldSaveUnderAKeyOfItsOwn)
{
    RefusingStorage storage;
    storage.files[save_key] = "not a record";
    Table t(storage);
    ASSERT_TRUE(t.element("Button_resetSave").visible());

    // The first tap only arms. The next one comes 3001 ms later and arms afresh instead of
    // resetting, which moves the end of the prompt to 3001 + 3000 = 6001; the clock at 6002 is
    // just past it.
    EXPECT_EQ(t.tap("Button_resetSave", 0), TapOutcome::Armed);
    EXPECT_TRUE(t.element("Text_resetArmed").visible());
    EXPECT_EQ(t.tap("Button_resetSave", 3001), TapOutcome::Armed);  // too late: armed again
    t.game->clock(6002);
    EXPECT_FALSE(t.element("Text_resetArmed").visible());  // the prompt goes once its time is over
    // Still the damaged save alone: arming, even twice, writes no backup and no new save.
    EXPECT_EQ(storage.files.size(), 1u);
    EXPECT_EQ(t.tap("Button_resetSave", 7000), TapOutcome::Armed);
    // Exactly 3000 ms after the tap at 7000 still counts, so the limit itself belongs to the
    // allowed time.
    EXPECT_EQ(t.tap("Button_resetSave", 10000), TapOutcome::Ran);
    EXPECT_EQ(storage.files.at(save_key + ".backup1"), "not a record");
    EXPECT_EQ(wordmole::party::save_health(storage), SaveHealth::Fine);
    // The expected text comes from a real first start on an empty storage, so this check follows
    // the save format when it changes. Both tables use the same random seed.
    EXPECT_EQ(storage.files.at(save_key), [] {
        RefusingStorage fresh;
        Table first(fresh);  // what a first start writes
        return fresh.files.at(save_key);
    }());
    EXPECT_FALSE(t.element("Button_resetSave").visible());
    EXPECT_EQ(t.element("Text_startReason").text(), "已重設存檔，舊存檔另外留了一份");

    // A second damage and reset: the first copy stays as it was.
    storage.files[save_key] = "";
    // The file was replaced behind the running game, so the set-up screen is entered again before
    // the reset is tapped.
    t.game->call("goToReady");
    t.settle();
    t.tap("Button_resetSave", 10000);
    t.tap("Button_resetSave", 10400);
    EXPECT_EQ(storage.files.at(save_key + ".backup1"), "not a record");
    EXPECT_EQ(storage.files.at(save_key + ".backup2"), "");
    // The number goes behind the file name, so a search for names ending in Data.json finds the
    // live save and none of the copies.
    for (const auto& [key, text] : storage.files)
        EXPECT_TRUE(key == save_key || !key.ends_with("Data.json")) << key;
}

TEST(StorageHealth, TwoGamesOnOneSaveNeverWriteStaleRowsOverEachOther)
{
    wordmole::testing::TemporaryDirectory directory;
    platform::DiskStorage storage(directory.path());
    Table a(storage);
    a.game->call("goToCustoming", &a.element("Button_custom1"));
    a.settle();
    a.row(0, "貓", "狗");
    a.tap("Button_save", 0);
    // B starts after A's first save, so both hold the same list before either edits it further.
    Table b(storage);
    b.game->call("goToCustoming", &b.element("Button_custom1"));
    b.settle();

    a.row(0, "獅子", "老虎");
    EXPECT_EQ(a.tap("Button_save", 100), TapOutcome::Ran);  // after its own save: nothing changed underneath
    // B edits row 1 while its row 0 still shows the old pair; writing its whole list now would
    // undo A's change.
    b.row(1, "蘋果", "香蕉");
    EXPECT_TRUE(b.game->part<wordmole::TapFilter>().edits_unsaved());
    // Asked means that nothing was written yet. The list was read again and merged: row 0,
    // untouched by B, takes A's new words, and row 1 keeps what B typed.
    EXPECT_EQ(b.tap("Button_save", 200), TapOutcome::Asked);
    EXPECT_TRUE(b.element("Text_saveChanged").visible());
    EXPECT_EQ(b.rows().child(0).child(0).text(), "獅子");
    EXPECT_EQ(b.rows().child(1).child(0).text(), "蘋果");
    // The second tap saves because B now works from the file's current content.
    EXPECT_EQ(b.tap("Button_save", 300), TapOutcome::Ran);
    EXPECT_FALSE(b.element("Text_saveChanged").visible());
    EXPECT_FALSE(b.game->part<wordmole::TapFilter>().edits_unsaved());

    // The list is flat, two words to a row: row r lies at 2r and 2r + 1, so the first four entries
    // are rows 0 and 1.
    const auto list = wordmole::read_save_file(storage).puzzle_custom_1;
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 4),
              (std::vector<std::string>{"獅子", "老虎", "蘋果", "香蕉"}));
    // B's save is a change underneath A in turn (A's own earlier save was not).
    EXPECT_EQ(a.tap("Button_save", 400), TapOutcome::Asked);
    EXPECT_EQ(a.rows().child(1).child(0).text(), "蘋果");
}

TEST(StorageHealth, AFailedSaveSaysWhichRowsTheListHolds)
{
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Rows rows;
        std::vector<std::string> stored;
        const char* report;
    };
    // Row i is held when stored[2i] and stored[2i + 1] both equal its words. In the second case 狗
    // against 鼠 makes row 1 unsaved though its first word matches, and the blank row 2 is not
    // named. A row with only one word is left out as well, as the third case shows. A stored list
    // that is too short counts as not holding the row.
    const Case cases[] = {
        {{{"貓", "狗"}, {"蘋果", "香蕉"}, {"紅茶", "綠茶"}},
         {"貓", "狗", "蘋果", "香蕉", "", ""},
         "儲存失敗：第 1、2 列已儲存，第 3 列沒有儲存；請再按一次儲存"},
        {{{"貓", "狗"}, {"", ""}, {"紅茶", "綠茶"}},
         {"貓", "鼠", "", "", "", ""},
         "儲存失敗：第 1、3 列沒有儲存；請再按一次儲存"},
        {{{"貓", ""}, {"蘋果", "香蕉"}}, {"", "", "蘋果", "香蕉"}, "儲存失敗：第 2 列已儲存；請再按一次儲存"},
        {{{"貓", "狗"}}, {}, "儲存失敗：第 1 列沒有儲存；請再按一次儲存"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(wordmole::EditorReport::failed_report(c.rows, c.stored), c.report);
    }
}

TEST(StorageHealth, AListReadAgainIsNoEditOfThisPlayer)
{
    RefusingStorage storage;
    Table a(storage);
    Table b(storage);
    // Both editors are open before A saves, so B's list is out of date without B having typed
    // anything.
    for (Table* t : {&a, &b}) {
        t->game->call("goToCustoming", &t->element("Button_custom1"));
        t->settle();
    }
    a.row(0, "貓", "狗");
    a.tap("Button_save", 0);

    // B changed nothing: after the re-read, 返回 leaves without asking.
    EXPECT_EQ(b.tap("Button_save", 100), TapOutcome::Asked);
    EXPECT_EQ(b.rows().child(0).child(0).text(), "貓");
    // Words that came from the file become the state edits are measured against; counting them as
    // B's would make leaving ask for no reason.
    EXPECT_FALSE(b.game->part<wordmole::TapFilter>().edits_unsaved());
    EXPECT_EQ(b.tap("Button_toCustom", 200), TapOutcome::Ran);
    EXPECT_EQ(b.game->main().control, "custom_OK");
}

TEST(StorageHealth, AFailedSaveIsNoSavedOneAndLeavingAsksAgain)
{
    RefusingStorage storage;
    Table t(storage);
    t.game->call("goToCustoming", &t.element("Button_custom1"));
    t.settle();
    t.row(0, "貓", "狗");
    t.row(1, "蘋果", "香蕉");
    t.row(2, "紅茶", "綠茶");
    const char* halfway = "儲存失敗：第 1、2 列已儲存，第 3 列沒有儲存；請再按一次儲存";

    // Room for the first two rows' words and no more: the third row is refused.
    storage.largest = storage.files.at(save_key).size() + std::string("貓狗蘋果香蕉").size();
    // The limit counts bytes: the six characters take 3 each in UTF-8, so 18 are free. Rows 1 and
    // 2 need 6 + 12 and fit exactly; row 3 needs 12 more. The tap is Ran even though the save
    // failed, so only the report tells.
    EXPECT_EQ(t.tap("Button_save", 0), TapOutcome::Ran);
    EXPECT_EQ(t.element("Text_saveReport").text(), halfway);
    // Two rows did reach the file, but one missing row is enough to keep the edits unsaved.
    EXPECT_TRUE(t.game->part<wordmole::TapFilter>().edits_unsaved());
    EXPECT_EQ(t.tap("Button_toCustom", 100), TapOutcome::Asked);

    // Asked once, then a save that fails again: the next 返回 asks again.
    EXPECT_EQ(t.tap("Button_save", 200), TapOutcome::Ran);
    EXPECT_EQ(t.element("Text_saveReport").text(), halfway);
    EXPECT_EQ(t.tap("Button_toCustom", 300), TapOutcome::Asked);
    EXPECT_EQ(t.game->main().control, "customing_OK");

    // With room again, the same words are saved without being typed anew, so the failed saves left
    // the fields alone.
    storage.largest = std::string::npos;
    EXPECT_EQ(t.tap("Button_save", 400), TapOutcome::Ran);
    EXPECT_EQ(t.element("Text_saveReport").text(), "已儲存，共 3 對");
    EXPECT_EQ(t.tap("Button_toCustom", 500), TapOutcome::Ran);
    EXPECT_FALSE(t.game->part<wordmole::TapFilter>().edits_unsaved());
}
