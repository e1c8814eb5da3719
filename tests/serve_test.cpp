// The file rules of `wordmole serve`: which request paths reach which files of the web build.
#include "static_files.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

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

}
