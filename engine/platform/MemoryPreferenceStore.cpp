/*
 * Keeps preferences in a sorted map behind one mutex and hands out copies, so nothing returned
 * points into the map. The setters all end in SetLocked, which replaces a value whatever its kind
 * and re-arms the wrong-kind warning for that key.
 */
#include "engine/platform/MemoryPreferenceStore.h"

#include "engine/platform/Log.h"

namespace ht {

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    // Logs with mutex_ still held, so a log subscriber must not call back into this store. A key
    // holding the string "5" read with a default of 7 gives 7; nothing is converted.
    WarnWrongKind(key, "an integer");
    return def;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    WarnWrongKind(key, "a string");
    return std::string(def);
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::vector<std::pair<std::string, PrefValue>> MemoryPreferenceStore::All() const {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

void MemoryPreferenceStore::SetAll(const std::vector<std::pair<std::string, PrefValue>>& values) {
    // One lock spans the batch, so a concurrent All() sees none or all of it. A key listed twice
    // keeps its later value.
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : values)
        SetLocked(key, value);
}

void MemoryPreferenceStore::Set(std::string_view key, PrefValue value) {
    std::lock_guard lock(mutex_);
    SetLocked(key, std::move(value));
}

// Called with mutex_ held.
void MemoryPreferenceStore::SetLocked(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (auto w = warnedKeys_.find(key); w != warnedKeys_.end()) warnedKeys_.erase(w);
}

// Called with mutex_ held.
void MemoryPreferenceStore::WarnWrongKind(std::string_view key, const char* wanted) const {
    // The insertion fails when the key is already in the set, which is what limits the warning.
    if (!warnedKeys_.emplace(key).second) return;
    Log::Warn("preference '{}' was read as {} but holds the other kind of value; using the default", key,
              wanted);
}

}  // namespace ht
