// Where a request's path leads inside the web build (static_paths.cpp).
#pragma once

#include <filesystem>

namespace wordmole {

// True when `path` is `root` itself or lies below it, compared segment by segment.
bool is_inside(const std::filesystem::path& root, const std::filesystem::path& path);

}
