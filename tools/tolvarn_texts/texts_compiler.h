/** @file texts_compiler.h
 * The message-text compiler: turns the readable UTF-8 source of the 96
 * message texts into the game's scrambled code page 932 text file.
 *
 * Source format: a line "=== N" (N = 0..95, in order, every one present;
 * anything after the number is a free note such as the topic's name) starts
 * text N; the lines below it, up to the next marker, are the text's shown
 * lines, one for one. Trailing spaces and trailing blank lines are dropped;
 * a line starting with "#" is a comment anywhere. "@" is the file's markup
 * character and may not appear in a text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace texts_compiler {

constexpr int kTexts = 96;
/// Texts 0..31 are the tutorial hints: they must fit the hint window.
constexpr int kHintTexts = 32;
constexpr int kHintLines = 14;
/// Columns of a hint line; a two-byte (full-width) character takes two.
constexpr int kHintColumns = 40;
/// What the game's layout keeps of any text.
constexpr int kMaxLines = 32;
constexpr int kMaxLineBytes = 255;
constexpr int kMaxTextBytes = 1600;  ///< with the text's "@e"
constexpr int kMaxFileBytes = 32000;
constexpr uint32_t kSeed = 48213;

/// Compiles source text (named source_name in messages) to the plain,
/// unscrambled file content. On a fault returns false with one message
/// naming the file, the source line, the text and its line.
bool compile_source(const std::string& source, const std::string& source_name, std::vector<uint8_t>& plain,
                    std::string& message);

/// Reads source_path, compiles it and writes the scrambled file to
/// output_path. On a fault nothing is left at output_path (a file from an
/// earlier run is removed) and message says why. Returns 0 or 1.
int compile_file(const std::string& source_path, const std::string& output_path, std::string& message);

}  // namespace texts_compiler
