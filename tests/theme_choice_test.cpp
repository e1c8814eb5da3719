// The page's look: 自動 for a new table, 深色 and 淺色 in turn from its switch,
// the choice kept in its own file, and anything else in that file read as 自動.
#include "driver.hpp"
#include "party/theme_choice.hpp"
#include "platform/storage.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace {

using Json = nlohmann::json;
using wordmole::testing::TemporaryDirectory;

std::unique_ptr<wordmole::Driver> table(const TemporaryDirectory& directory)
{
    auto driver = std::make_unique<wordmole::Driver>(std::make_unique<platform::DiskStorage>(directory.path()),
                                                     platform::RandomSource(1));
    driver->handle("frames 2");
    return driver;
}

// The theme the driver reports, checked against the one state label the switch shows.
std::string shown_theme(wordmole::Driver& driver)
{
    std::string shown;
    for (const auto& [label, theme] : {std::pair{"Text_themeAuto", "auto"}, std::pair{"Text_themeDark", "dark"},
                                       std::pair{"Text_themeLight", "light"}}) {
        if (Json::parse(driver.handle(std::string("get ") + label)).at("visible") == true) {
            EXPECT_EQ(shown, "") << "a second state label shows: " << label;
            shown = theme;
        }
    }
    EXPECT_EQ(Json::parse(driver.handle("state")).at("Theme"), shown);
    return shown;
}

}

TEST(ThemeChoice, EachTapMovesToTheNextLookAndTheChoiceOutlivesARestart)
{
    TemporaryDirectory directory;
    const std::string theme_file = (directory.path() / wordmole::theme_file_name).string();
    EXPECT_EQ(shown_theme(*table(directory)), "auto");
    EXPECT_FALSE(std::filesystem::exists(theme_file));  // nothing written until the table picks
    for (const char* expected : {"dark", "light", "auto", "dark"}) {
        SCOPED_TRACE(expected);
        table(directory)->handle("press Button_theme");
        EXPECT_EQ(wordmole::testing::read_file(theme_file), std::string("{\"theme\":\"") + expected + "\"}\n");
        EXPECT_EQ(shown_theme(*table(directory)), expected);
    }
}

TEST(ThemeChoice, AnythingButAKnownChoiceInTheFileIsAuto)
{
    // `next` is the look a tap then moves to: a broken file starts from 自動, as a new table does.
    struct Case {
        const char* file;
        const char* theme;
        const char* next;
    };
    const Case cases[] = {
        {R"({"theme":"light"})", "light", "auto"},
        {R"({"theme":"dark"})", "dark", "light"},
        {R"({"theme":"auto"})", "auto", "dark"},
        {R"({"theme":"sepia"})", "auto", "dark"},
        {R"({"theme":true})", "auto", "dark"},
        {R"(["light"])", "auto", "dark"},
        {"light", "auto", "dark"},
        {"", "auto", "dark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TemporaryDirectory directory;
        wordmole::testing::write_file(directory.path() / wordmole::theme_file_name, c.file);
        auto driver = table(directory);
        EXPECT_EQ(shown_theme(*driver), c.theme);
        driver->handle("press Button_theme");
        EXPECT_EQ(shown_theme(*driver), c.next);
    }
}
