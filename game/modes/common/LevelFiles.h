#pragma once
// A mode's level files, read and checked once per run (every restart of the scene uses the same data): one
// entry per level number, holding the data or the message that says why the file cannot be used.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

template <typename Data>
struct LoadedLevelFile {
    std::shared_ptr<const Data> data;
    std::string error;  // names the file and the field
};

template <typename Data>
std::vector<LoadedLevelFile<Data>> ReadLevelFiles(int count, const std::function<Data(int)>& read) {
    std::vector<LoadedLevelFile<Data>> out(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        try {
            out[static_cast<std::size_t>(n)].data = std::make_shared<const Data>(read(n));
        } catch (const std::exception& e) {
            out[static_cast<std::size_t>(n)].error = e.what();
        }
    }
    return out;
}

template <typename Data>
std::vector<std::string> LevelFileErrors(const std::vector<LoadedLevelFile<Data>>& files) {
    std::vector<std::string> errors;
    for (const auto& f : files)
        if (!f.error.empty()) errors.push_back(f.error);
    return errors;
}

}  // namespace game
