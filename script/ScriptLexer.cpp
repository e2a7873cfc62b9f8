/*
 * Scans a line once from left to right and cuts it into words that remember whether they were
 * quoted. Bad quoting drops the words found so far and returns an empty list with error filled in.
 * A blank or comment-only line also returns an empty list but leaves error untouched, so callers
 * should clear it first.
 */
#include "script/ScriptLexer.h"

namespace ht::script {

std::vector<Word> SplitWords(std::string_view line, std::string* error, bool allowComments) {
    std::vector<Word> words;
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size()) break;
        // Tested only where a word begins: a#b stays one word, while a #b yields just a.
        if (allowComments && line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash ending the line leaves closed false, so it is reported as an
                    // unclosed quote.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    switch (e) {
                        case 'n':
                            w.text += '\n';
                            break;
                        case '"':
                            w.text += '"';
                            break;
                        case '\\':
                            w.text += '\\';
                            break;
                        default:
                            if (error) *error = std::string("unknown escape \\") + e + " in a quoted text";
                            return {};
                    }
                    continue;
                }
                w.text += c;
            }
            if (!closed) {
                if (error) *error = "a quoted text is not closed";
                return {};
            }
            // Refuses "a"b instead of splitting it into two words.
            if (i < line.size() && !blank(line[i])) {
                if (error) *error = "a quoted text must be followed by a blank";
                return {};
            }
        } else {
            // Quotes and backslashes are ordinary characters here: x"y z gives x"y and z.
            while (i < line.size() && !blank(line[i]))
                w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

}  // namespace ht::script
