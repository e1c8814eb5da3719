// The introduction ends with the licences of the code of others the builds carry, and names each one
// that THIRD-PARTY-LICENSES, shipped beside the builds, gives the text of.
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string licences_file()
{
    const char* source = std::getenv("WORDMOLE_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : ".") + "/THIRD-PARTY-LICENSES");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Licences, TheIntroductionsLastLinesNameWhatTheFileHoldsTheTextsOf)
{
    const auto game = wordmole::testing::TestGame::fresh();
    const platform::Element& line = game->element("Text_introductionLicences");
    const platform::Element& box = *line.parent();
    EXPECT_EQ(&box.child(box.child_count() - 1), &line) << "the introduction's last lines";

    const std::string file = licences_file();
    ASSERT_FALSE(file.empty()) << "THIRD-PARTY-LICENSES not found";
    // What the web build carries, then what the program links.
    const char* components[] = {"Emscripten",    "musl",   "libc++", "libc++abi", "libunwind",       "compiler-rt",
                                "libmicrohttpd", "Nettle", "GNU C",  "libstdc++", "qrcode-generator"};
    for (const char* component : components) {
        EXPECT_NE(file.find(component), std::string::npos) << component << " in THIRD-PARTY-LICENSES";
        EXPECT_NE(line.text().find(component), std::string::npos) << component << " on the introduction";
    }
    EXPECT_NE(line.text().find("THIRD-PARTY-LICENSES"), std::string::npos) << "where the texts are";
}

}
