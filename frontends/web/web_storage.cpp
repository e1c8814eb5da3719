// localStorage through small JavaScript shims; every failure of the browser becomes platform::Failure.
#include "web_storage.hpp"

#include "platform/failure.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace {

// 1: the key exists, 0: it does not, -1: localStorage is not available.
// JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, storage_has, (const char* key), {
    try {
        return localStorage.getItem(UTF8ToString(key)) === null ? 0 : 1;
    } catch (e) {
        return -1;
    }
});
// clang-format on

// The value as a malloc'ed UTF-8 buffer (its byte length in *size), or 0 when
// the key is missing or localStorage is not available.
// clang-format off
EM_JS(char*, storage_get, (const char* key, int* size), {
    var value;
    try {
        value = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 0;
    }
    if (value === null)
        return 0;
    var bytes = lengthBytesUTF8(value);
    var buffer = _malloc(bytes + 1);
    stringToUTF8(value, buffer, bytes + 1);
    HEAP32[size >> 2] = bytes;
    return buffer;
});
// clang-format on

// 1 when stored, 0 when the browser refused (quota, private mode, disabled).
// clang-format off
EM_JS(int, storage_set, (const char* key, const char* value, int size), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value, size));
        return 1;
    } catch (e) {
        console.warn("localStorage refused a write:", e);
        return 0;
    }
});
// clang-format on

}

namespace wordmole::web {

bool WebStorage::exists(const std::string& path)
{
    const int found = storage_has(path.c_str());
    if (found < 0)
        throw platform::Failure("browser storage is not available");
    return found == 1;
}

std::string WebStorage::read_text(const std::string& path)
{
    int size = 0;
    char* buffer = storage_get(path.c_str(), &size);
    if (!buffer)
        throw platform::Failure("cannot read \"" + path + "\"");
    std::string text(buffer, static_cast<std::size_t>(size));
    std::free(buffer);
    return text;
}

void WebStorage::write_text(const std::string& path, std::string_view text)
{
    // The shim reads exactly `size` bytes; the copy adds the terminator.
    const std::string copy(text);
    if (!storage_set(path.c_str(), copy.c_str(), static_cast<int>(copy.size())))
        throw platform::Failure("cannot write \"" + path + "\": browser storage refused it");
}

}
