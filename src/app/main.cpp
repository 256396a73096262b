/** @file main.cpp
 * The game executable. It takes no options and reads no environment
 * variables: everything it needs comes from its configuration file.
 */
#include "app/app.h"

int main() { return game_main(); }
