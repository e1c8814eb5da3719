// The file rules of `wordmole serve`: which request paths reach which files of the web build.
#include "static_files.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using wordmole::testing::TemporaryDirectory;

void write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A served folder "dist" with a secret beside it, and a link from inside to it.
struct ServedFolder {
    TemporaryDirectory directory;
    std::filesystem::path dist = directory.path() / "dist";

    ServedFolder()
    {
        write(dist / "index.html", "page");
        write(dist / "app.js", "script");
        write(dist / "icons" / "icon.svg", "icon");
        write(directory.path() / "secret.txt", "secret");
        write(directory.path() / "dist-other" / "x.txt", "beside");
        std::filesystem::create_symlink(directory.path() / "secret.txt", dist / "link.txt");
    }
};

TEST(ResolveStaticPath, ServesOnlyRegularFilesInsideTheBuild)
{
    ServedFolder folder;
    struct Case {
        const char* request;
        const char* file;  // relative to dist; nullptr: refused
    };
    const Case cases[] = {
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/app.js", "app.js"},
        {"/icons/icon.svg", "icons/icon.svg"},
        {"", nullptr},
        {"index.html", nullptr},
        {"/missing.js", nullptr},
        {"/icons", nullptr},
        {"/icons/", nullptr},
        {"/../secret.txt", nullptr},
        {"/icons/../../secret.txt", nullptr},
        {"/icons/../index.html", nullptr},
        {"/./index.html", nullptr},
        {"//etc/passwd", nullptr},
        {"/..\\secret.txt", nullptr},
        {"/%2e%2e/secret.txt", nullptr},
        {"/../dist-other/x.txt", nullptr},
        {"/link.txt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto resolved = wordmole::resolve_static_path(folder.dist, c.request);
        if (c.file) {
            ASSERT_TRUE(resolved.has_value());
            EXPECT_EQ(*resolved, std::filesystem::canonical(folder.dist / c.file));
        } else {
            EXPECT_FALSE(resolved.has_value());
        }
    }
}

TEST(ResolveStaticPath, RefusesAPathWithANulByte)
{
    ServedFolder folder;
    const std::string request("/index.html\0.png", 16);
    EXPECT_FALSE(wordmole::resolve_static_path(folder.dist, request).has_value());
}

TEST(MediaType, NamesTheTypesTheBrowserChecks)
{
    struct Case {
        const char* file;
        const char* type;
    };
    const Case cases[] = {
        {"wordmole.wasm", "application/wasm"},
        {"app.js", "text/javascript; charset=utf-8"},
        {"index.html", "text/html; charset=utf-8"},
        {"style.css", "text/css; charset=utf-8"},
        {"manifest.webmanifest", "application/manifest+json"},
        {"icon-192.png", "image/png"},
        {"icon.svg", "image/svg+xml"},
        {"README", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(wordmole::media_type(c.file), c.type);
    }
}

// The copies the build compresses beside a file, and one made before a later
// change of the file, which must not be sent for it.
TEST(ChooseRepresentation, TakesTheBestAcceptedCurrentCopy)
{
    ServedFolder folder;
    const auto app = folder.dist / "app.js";
    const auto page = folder.dist / "index.html";
    write(folder.dist / "app.js.br", "b");
    write(folder.dist / "app.js.gz", "g");
    write(folder.dist / "index.html.gz", "old");
    std::filesystem::last_write_time(
        page, std::filesystem::last_write_time(folder.dist / "index.html.gz") + std::chrono::seconds(5));
    struct Case {
        std::filesystem::path file;
        const char* accept;
        const char* encoding;
    };
    const Case cases[] = {
        {app, "gzip, deflate, br, zstd", "br"},
        {app, "gzip", "gzip"},
        {app, " GZIP ;q=0.5", "gzip"},
        {app, "br;q=0, gzip", "gzip"},
        {app, "br;q=0.000, gzip;q=0", ""},
        {app, "", ""},
        {app, "identity", ""},
        {app, "brotli, xgzip", ""},
        {page, "gzip, br", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " with \"" + c.accept + "\"");
        const auto chosen = wordmole::choose_representation(c.file, c.accept);
        EXPECT_EQ(chosen.encoding, c.encoding);
        const std::string suffix = chosen.encoding == "br" ? ".br" : chosen.encoding == "gzip" ? ".gz" : "";
        EXPECT_EQ(chosen.file, c.file.string() + suffix);
    }
    EXPECT_TRUE(wordmole::has_compressed_copy(app));
    EXPECT_FALSE(wordmole::has_compressed_copy(folder.dist / "icons" / "icon.svg"));
}

TEST(EntityTag, ChangesWithTheContentAndMatchesWhatTheClientSends)
{
    const std::string tag = wordmole::entity_tag("page");
    EXPECT_EQ(tag.front(), '"');
    EXPECT_EQ(tag.back(), '"');
    EXPECT_NE(tag, wordmole::entity_tag("pagf"));
    EXPECT_NE(wordmole::entity_tag(""), wordmole::entity_tag(std::string(1, '\0')));
    struct Case {
        std::string header;
        bool matches;
    };
    const Case cases[] = {
        {tag, true},
        {"W/" + tag, true},
        {"\"other\", " + tag, true},
        {"*", true},
        {"", false},
        {"\"other\"", false},
        {tag.substr(1, tag.size() - 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(wordmole::matches_entity_tag(c.header, tag), c.matches);
    }
}

}
