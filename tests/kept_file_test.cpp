#include "party/kept_file.hpp"
#include "platform/failure.hpp"
#include "platform/json.hpp"
#include "support/memory_storage.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using platform::Json;
using wordmole::KeptFile;

constexpr const char* name = "Setting.json";
const std::string path = std::string("memory//") + name;

// Files in memory whose writes fail while `failing` is set, as a full disk's do.
class FlakyStorage final : public platform::Storage {
public:
    std::string data_path() const override { return files.data_path(); }
    bool exists(const std::string& p) override { return files.exists(p); }
    std::string read_text(const std::string& p) override { return files.read_text(p); }
    void write_text(const std::string& p, std::string_view text) override
    {
        if (failing)
            throw platform::Failure("disk full");
        files.write_text(p, text);
    }

    wordmole::testing::MemoryStorage files;
    bool failing = false;
};

TEST(KeptFile, WritesOnlyWhatTheFileDoesNotHoldAlready)
{
    // A file changed behind the game's back shows whether a write happened.
    FlakyStorage storage;
    KeptFile file(name);
    file.write(storage, Json{{"on", true}});
    EXPECT_EQ(*storage.files.file(path), "{\"on\":true}\n");

    storage.files.write_text(path, "behind");
    file.write(storage, Json{{"on", true}});
    EXPECT_EQ(*storage.files.file(path), "behind");

    file.write(storage, Json{{"on", false}});
    EXPECT_EQ(*storage.files.file(path), "{\"on\":false}\n");

    // What was read is what the file holds: writing it back writes nothing.
    KeptFile reread(name);
    EXPECT_EQ(reread.read(storage)->at("on").get<bool>(), false);
    storage.files.write_text(path, "behind");
    reread.write(storage, Json{{"on", false}});
    EXPECT_EQ(*storage.files.file(path), "behind");
}

TEST(KeptFile, ReadsNothingFromAMissingOrBrokenFileAndRetriesAFailedWrite)
{
    FlakyStorage storage;
    KeptFile file(name);
    EXPECT_FALSE(file.read(storage));
    storage.files.write_text(path, "{\"on\":tr");
    EXPECT_FALSE(file.read(storage));

    storage.failing = true;
    EXPECT_NO_THROW(file.write(storage, Json{{"on", true}}));
    EXPECT_EQ(*storage.files.file(path), "{\"on\":tr");
    storage.failing = false;
    file.write(storage, Json{{"on", true}});
    EXPECT_EQ(*storage.files.file(path), "{\"on\":true}\n");
}

// A switch reads its own state back, and its default from anything else: a new table's,
// a broken file, or one whose state is no true or false.
TEST(KeptSwitch, ReadsTheKeptStateOrElseItsDefault)
{
    struct Case {
        std::optional<std::string> file;
        bool fallback;
        bool on;
    };
    const Case cases[] = {
        {std::nullopt, false, false},      {std::nullopt, true, true},        {"{\"on\":true}\n", false, true},
        {"{\"on\":false}\n", true, false}, {"{\"on\":tr", true, true},        {"{\"on\":1}\n", true, true},
        {"[true]\n", true, true},          {"{\"off\":false}\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("no file") + (c.fallback ? " / on" : " / off"));
        FlakyStorage storage;
        if (c.file)
            storage.files.write_text(path, *c.file);
        wordmole::KeptSwitch kept(name, c.fallback);
        EXPECT_EQ(kept.read(storage), c.on);
        // The other state is written whole.
        storage.files.write_text(path, "behind");
        kept.write(storage, !c.on);
        EXPECT_EQ(*storage.files.file(path), std::string("{\"on\":") + (c.on ? "false" : "true") + "}\n");
    }
}

}
