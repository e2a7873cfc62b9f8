#pragma once
// The key/value preference store that holds the player's profile: 32-bit integers and strings under text
// keys.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ht {

using PrefValue = std::variant<std::int32_t, std::string>;

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    // A key that was never written (or holds a string) reads as the default.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const = 0;
    // Durable when it returns (for a store on disk).
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Writes all the values or, if the process dies part-way, none of them: a reward and the mark that it was
    // paid go in together.
    virtual void SetAll(const std::vector<std::pair<std::string, PrefValue>>& values) = 0;
    // Every key and value, sorted by key (for the debug overlay and state dumps).
    virtual std::vector<std::pair<std::string, PrefValue>> All() const = 0;
};

}  // namespace ht
