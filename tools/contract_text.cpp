// Writes the page's contract, as the game states it, into a C++ source when the
// web module is built: the module then hands the page a constant text instead
// of carrying the code that builds it.
//
// Usage: contract_text <out.cpp>
// The text is `std::string_view wordmole::page_contract_text()`.
#include "game/page_contract.hpp"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: contract_text <out.cpp>\n";
        return 2;
    }
    const std::string& text = wordmole::page_contract_json();
    const std::string delimiter = "contract";
    if (text.find(")" + delimiter + "\"") != std::string::npos) {
        std::cerr << "contract_text: the contract holds the raw string's end\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made from the game's page contract when the module is built.\n"
        << "#include <string_view>\n\n"
        << "namespace wordmole {\n\n"
        << "std::string_view page_contract_text()\n{\n"
        << "    return R\"" << delimiter << "(" << text << ")" << delimiter << "\";\n"
        << "}\n\n}\n";
    out.close();
    if (!out) {
        std::cerr << "contract_text: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
