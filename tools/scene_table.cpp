// Turns the scene file into a C++ table when the program is built, so the game
// starts without parsing JSON. The file goes through the game's own loader
// first: the same checks reject a broken scene, here at build time.
//
// Usage: scene_table <scene.json> <out.cpp>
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

std::string table(const platform::Scene& scene)
{
    std::ostringstream options;
    std::ostringstream nodes;
    for (const platform::Element* element : scene.elements()) {
        std::string options_name = "{}";
        if (!element->options().empty()) {
            options_name = "options_" + std::to_string(element->id());
            options << "constexpr std::string_view " << options_name << "[] = {";
            for (std::size_t i = 0; i < element->options().size(); ++i)
                options << (i ? ", " : "") << literal(element->options()[i]);
            options << "};\n";
        }
        const platform::Vec3 p = element->position();
        const platform::Color c = element->color();
        nodes << "    {" << literal(element->name()) << ", ElementKind::" << kind(element->kind()) << ", "
              << (element->active() ? "true" : "false") << ", {" << number(p.x) << ", " << number(p.y) << ", "
              << number(p.z) << "}, {" << number(c.r) << ", " << number(c.g) << ", " << number(c.b) << ", "
              << number(c.a) << "}, " << literal(element->text()) << ", " << literal(element->command()) << ", "
              << options_name << ", " << literal(element->style()) << ", " << literal(element->placeholder()) << ", "
              << (element->numeric() ? "true" : "false") << ", " << element->child_count() << "},\n";
    }
    return "// Made from the scene file when the program is built; edit the scene file instead.\n"
           "#include \"platform/scene.hpp\"\n\n"
           "namespace wordmole {\n\nnamespace {\n\nusing platform::ElementKind;\n\n"
        + options.str() + "\nconstexpr platform::SceneNode nodes[] = {\n" + nodes.str()
        + "};\n\n}\n\nstd::span<const platform::SceneNode> scene_table()\n{\n    return nodes;\n}\n\n}\n";
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: scene_table <scene.json> <out.cpp>\n";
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
        out << table(scene);
        if (!out.flush())
            throw platform::Failure(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
