#pragma once
// A preference store that lives only in memory: used by tests, and by the game when the profile folder
// cannot be written. The on-disk store keeps one of these as its read cache, so both read alike.

#include "engine/platform/PreferenceStore.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace ht {

class MemoryPreferenceStore final : public PreferenceStore {
  public:
    // Reading a key that holds the other kind of value gives the default and logs a warning (once per key
    // until the key is written again, so a per-frame read does not flood the log).
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view def = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void SetAll(const std::vector<std::pair<std::string, PrefValue>>& values) override;
    std::vector<std::pair<std::string, PrefValue>> All() const override;

  private:
    void Set(std::string_view key, PrefValue value);
    void SetLocked(std::string_view key, PrefValue value);
    void WarnWrongKind(std::string_view key, const char* wanted) const;

    mutable std::mutex mutex_;
    std::map<std::string, PrefValue, std::less<>> values_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace ht
