/** @file main.cpp The message-text compiler's command line: tolvarn_texts SOURCE OUTPUT. */
#include <cstdio>
#include <string>

#include "texts_compiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvarn_texts SOURCE.txt OUTPUT.dat\n");
        return 2;
    }
    std::string message;
    const int result = texts_compiler::compile_file(argv[1], argv[2], message);
    if (result != 0) std::fprintf(stderr, "tolvarn_texts: %s\n", message.c_str());
    return result;
}
