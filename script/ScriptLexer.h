#pragma once
// Splits a script line into words: blanks separate words, "double quotes" hold a text with blanks (with \n,
// \" and \\ inside), and a word starting with # outside quotes starts a comment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ht::script {

struct Word {
    std::string text;
    bool quoted = false;
};

// Returns the words, or an error message (an unclosed quote, an unknown escape).
std::vector<Word> SplitWords(std::string_view line, std::string* error, bool allowComments = true);

}  // namespace ht::script
