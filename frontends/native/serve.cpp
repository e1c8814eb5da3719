// The `serve` subcommand. Not built yet.
#include <iostream>

namespace wordmole {

int run_server(int, char**)
{
    std::cerr << "wordmole serve: not built yet\n";
    return 1;
}

}
