// Turns the scene file into a C++ table when the program is built, so the game
// starts without parsing JSON. The file goes through the game's own loader
// first: the same checks reject a broken scene, here at build time.
//
// Usage: scene_table <scene.json> <out.cpp> [function]
// The table is `const platform::SceneTable& wordmole::<function>()`, scene_table() unless named.
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Loading a scene touches no file.
class NoStorage : public platform::Storage {
public:
    std::string data_path() const override { return {}; }
    bool exists(const std::string&) override { return false; }
    std::string read_text(const std::string& path) override { throw platform::Failure("no file " + path); }
    void write_text(const std::string& path, std::string_view) override { throw platform::Failure("no file " + path); }
};

// A C++ string literal of the text. UTF-8 stays as it is, readable (the loader
// has checked it); control characters become octal escapes, which stop after
// three digits so the next character is never read as part of one.
std::string literal(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A float literal that reads back as the same float.
std::string number(float value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
    std::string out = digits;
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out + "f";
}

std::string kind(platform::ElementKind kind)
{
    switch (kind) {
    case platform::ElementKind::Object:
        return "Object";
    case platform::ElementKind::Panel:
        return "Panel";
    case platform::ElementKind::Text:
        return "Text";
    case platform::ElementKind::InputField:
        return "InputField";
    case platform::ElementKind::Button:
        return "Button";
    case platform::ElementKind::Dropdown:
        return "Dropdown";
    }
    throw platform::Failure("unknown element kind");
}

// The number of `value` in `list`, added at the end when it is new: each distinct value is stored once.
template<class T>
std::size_t number_of(std::vector<T>& list, const T& value)
{
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k] == value)
            return k;
    }
    list.push_back(value);
    return list.size() - 1;
}

// The table's numbers are 16 bits wide: a scene beyond that stops the build.
std::string small(std::size_t value, const char* what)
{
    if (value > 0xffff)
        throw platform::Failure(std::string("too many ") + what + " for the scene table");
    return std::to_string(value);
}

// `name`, a constant array of `type` holding `items`; or an empty span, as C++ has no empty arrays.
std::string array(const std::string& type, const std::string& name, const std::vector<std::string>& items)
{
    if (items.empty())
        return "constexpr std::span<const " + type + "> " + name + ";\n";
    std::string out = "constexpr " + type + " " + name + "[] = {";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + std::string(i % 16 ? " " : "\n    ") + items[i];
    return out + "\n};\n";
}

std::string table(const platform::Scene& scene, const std::string& function)
{
    std::vector<std::string> strings;
    std::vector<platform::Vec3> positions;
    std::vector<platform::Color> colors;
    std::vector<std::string> options;
    std::ostringstream nodes;
    const auto string_number = [&](const std::string& text) { return small(number_of(strings, text), "strings"); };
    for (const platform::Element* element : scene.elements()) {
        // A node without options points at the start, so that its numbers repeat.
        const std::size_t first_option = element->options().empty() ? 0 : options.size();
        for (const std::string& option : element->options())
            options.push_back(string_number(option));
        nodes << "    {" << string_number(element->name()) << ", " << small(element->child_count(), "children") << ", "
              << string_number(element->text()) << ", " << small(first_option, "options") << ", "
              << string_number(element->command()) << ", " << small(element->options().size(), "options") << ", "
              << string_number(element->style()) << ", "
              << small(number_of(positions, element->position()), "positions") << ", "
              << string_number(element->placeholder()) << ", " << small(number_of(colors, element->color()), "colours")
              << ", ElementKind::" << kind(element->kind()) << ", " << (element->active() ? "true" : "false") << ", "
              << (element->numeric() ? "true" : "false") << ", " << (element->multiline() ? "true" : "false") << "},";
        if (!element->name().empty())
            nodes << "  // " << literal(element->name());
        nodes << "\n";
    }

    // Numbered in the order of first use, not with "" first: a table full of zeros compresses worse
    // in the module, as the linker splits the data around every run of zeros.
    const std::string empty = string_number("");
    std::string pool;
    std::vector<std::string> starts{"0"};
    std::size_t end = 0;
    for (const std::string& text : strings) {
        pool += "    " + literal(text) + "\n";
        end += text.size();
        starts.push_back(std::to_string(end));
    }
    std::vector<std::string> position_items;
    for (const platform::Vec3& p : positions)
        position_items.push_back("{" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "}");
    std::vector<std::string> color_items;
    for (const platform::Color& c : colors)
        color_items.push_back("{" + number(c.r) + ", " + number(c.g) + ", " + number(c.b) + ", " + number(c.a) + "}");
    std::string out = "// Made from the scene file when the program is built; edit the scene file instead.\n"
                      "#include \"platform/scene.hpp\"\n\n"
                      "namespace wordmole {\n\nnamespace {\n\nusing platform::ElementKind;\n\n"
                      "// Every distinct string of the scene, one after another.\n"
                      "constexpr char strings[] =\n";
    out += (pool.empty() ? "    \"\"\n" : pool) + "    ;\n";
    out += array("std::uint32_t", "starts", starts);
    out += array("std::uint16_t", "options", options);
    out += array("platform::Vec3", "positions", position_items);
    out += array("platform::Color", "colors", color_items);
    out += "\n// name, children, text, options, command, option count, style, position, placeholder, colour,\n"
           "// kind, on, numeric, multiline\n";
    if (scene.elements().empty())
        out += "constexpr std::span<const platform::SceneNode> nodes;\n";
    else
        out += "constexpr platform::SceneNode nodes[] = {\n" + nodes.str() + "};\n";
    out += "\nconstexpr platform::SceneTable table{{strings, sizeof strings - 1}, starts, " + empty
        + ", options, positions, colors, nodes};\n\n}\n\n";
    return out + "const platform::SceneTable& " + function + "()\n{\n    return table;\n}\n\n}\n";
}
}

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: scene_table <scene.json> <out.cpp> [function]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw platform::Failure(std::string("cannot read ") + argv[1]);
        std::ostringstream text;
        text << in.rdbuf();
        platform::DebugLog log;
        NoStorage storage;
        platform::RandomSource random(0);
        const platform::Scene scene(text.str(), log, storage, random);
        std::ofstream out(argv[2], std::ios::binary);
        out << table(scene, argc == 4 ? argv[3] : "scene_table");
        if (!out.flush())
            throw platform::Failure(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
