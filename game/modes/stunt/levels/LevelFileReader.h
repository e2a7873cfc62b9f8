#pragma once
// Reading a level file's JSON with every problem named by file and field: the stunt and race level loaders
// share it. Fields are taken one by one; a field nobody asked for is refused, so a typo never goes unnoticed.

#include "game/modes/stunt/levels/StuntLevelData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::levelfile {

using nlohmann::json;

inline std::string Num(float v) {
    std::string s = fmt::format("{:.2f}", v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

inline const char* TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true/false";
        case json::value_t::string:
            return "text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// Reads one file's JSON, remembering where it is so that every problem can name its field.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw LevelFileError(file_, path, problem);
    }

    // An object at `path`: fields are taken one by one, and any field left over is reported as unknown.
    class Object {
      public:
        Object(const Reader& r, const json& j, std::string path) : r_(r), j_(j), path_(std::move(path)) {
            if (!j_.is_object())
                r_.Fail(path_.empty() ? "(top level)" : path_,
                        fmt::format("must be an object, not {}", TypeName(j_)));
        }
        const std::string& path() const { return path_; }
        std::string Field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
        bool Has(const std::string& key) const { return j_.contains(key); }

        const json* Get(const std::string& key) {
            used_.push_back(key);
            auto it = j_.find(key);
            return it == j_.end() ? nullptr : &*it;
        }
        const json& Need(const std::string& key) {
            const json* v = Get(key);
            if (!v) r_.Fail(Field(key), "is missing");
            return *v;
        }
        float Number(const std::string& key, std::optional<float> def, float min, float max) {
            const json* v = Get(key);
            if (!v) {
                if (!def) r_.Fail(Field(key), "is missing");
                return *def;
            }
            return r_.CheckNumber(*v, Field(key), min, max);
        }
        int Integer(const std::string& key, std::optional<int> def, int min, int max) {
            const json* v = Get(key);
            if (!v) {
                if (!def) r_.Fail(Field(key), "is missing");
                return *def;
            }
            if (!v->is_number())
                r_.Fail(Field(key), fmt::format("must be a whole number, not {}", TypeName(*v)));
            double d = v->get<double>();
            if (d != std::floor(d)) r_.Fail(Field(key), "must be a whole number");
            if (d < min) r_.Fail(Field(key), fmt::format("must be at least {}", min));
            if (d > max) r_.Fail(Field(key), fmt::format("must be at most {}", max));
            return static_cast<int>(d);
        }
        bool Bool(const std::string& key, bool def) {
            const json* v = Get(key);
            if (!v) return def;
            if (!v->is_boolean())
                r_.Fail(Field(key), fmt::format("must be true or false, not {}", TypeName(*v)));
            return v->get<bool>();
        }
        std::string String(const std::string& key, std::optional<std::string> def) {
            const json* v = Get(key);
            if (!v) {
                if (!def) r_.Fail(Field(key), "is missing");
                return *def;
            }
            if (!v->is_string()) r_.Fail(Field(key), fmt::format("must be text, not {}", TypeName(*v)));
            return v->get<std::string>();
        }
        // Reports the first field that nothing asked for ("note" is always allowed, for designers' remarks).
        void Done(const std::string& what) const {
            for (auto it = j_.begin(); it != j_.end(); ++it) {
                if (it.key() == "note") continue;
                if (std::find(used_.begin(), used_.end(), it.key()) == used_.end())
                    r_.Fail(Field(it.key()), fmt::format("is not a field of {}", what));
            }
        }

      private:
        const Reader& r_;
        const json& j_;
        std::string path_;
        std::vector<std::string> used_;
    };

    float CheckNumber(const json& v, const std::string& path, float min, float max) const {
        if (!v.is_number()) Fail(path, fmt::format("must be a number, not {}", TypeName(v)));
        double d = v.get<double>();
        if (!std::isfinite(d)) Fail(path, "must be a finite number");
        if (d < min) Fail(path, fmt::format("must be at least {}", Num(min)));
        if (d > max) Fail(path, fmt::format("must be at most {}", Num(max)));
        return static_cast<float>(d);
    }

    const json& List(const json* v, const std::string& path) const {
        if (!v->is_array()) Fail(path, fmt::format("must be a list, not {}", TypeName(*v)));
        return *v;
    }

    ht::Color Colour(const json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 3)
            Fail(path, "must be a list of three numbers [red, green, blue], each 0 to 1");
        float c[3];
        for (std::size_t i = 0; i < 3; ++i)
            c[i] = CheckNumber(v[i], fmt::format("{}[{}]", path, i), 0, 1);
        return {c[0], c[1], c[2], 1};
    }

  private:
    std::string file_;
};

// Parses a level file's text. A malformed file, or a number too large to hold (1e400), fails naming the
// file and, when it can be told, the field.
json ParseJson(std::string_view text, const Reader& r);

// Limits that keep every level quick to build: a longer track, or more of these, is refused.
inline constexpr int kMaxPieces = 120;
inline constexpr float kMaxTrackLength = 12000;  // metres
inline constexpr int kMaxCoins = 100;
inline constexpr int kMaxCameraZones = 100;
inline constexpr int kMaxDecorations = 200;

// How a mode uses the track format.
struct TrackRules {
    bool untimedEarlyLevels = true;  // levels 1 to 3 may say "time_limit": "unlimited"
    float firstStraight = 20;        // metres of straight the first piece needs (the start area)
    std::string what = "a level";    // for "is not a field of ..."
    // Reads the fields the mode adds to the format, before the fields nobody asked for are refused.
    std::function<void(const Reader&, Reader::Object& top, StuntLevelData& level)> extra;
};

// Reads and checks the track part of a level file (everything the stunt format has).
StuntLevelData ParseTrackLevel(std::string_view text, const std::string& fileName, int levelNumber,
                               const TrackRules& rules);

}  // namespace game::levelfile
