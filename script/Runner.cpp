/*
 * Runs a script line by line against the game and stops at the first line that cannot run or whose
 * expectation fails. RunFile hands the text to RunText, which splits each line into words, and
 * RunLine looks the first word up in commands_ and calls it with the rest. Commands reach back
 * into the runner to find objects, turn words into values, compare them and step frames. The
 * outcome of the last line run becomes the int returned to the caller, and error messages go to
 * err_ with the script name and line number.
 */
#include "script/Runner.h"

#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace ht::script {
namespace {

// Accepts an optional sign followed by digits only. The check comes first because stoll alone
// would take "12abc" as 12; a lone "-" is refused for having no digits.
std::optional<long long> ParseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    // The text is known to be digits here, so what stoll can still throw on is a number too large
    // for long long.
    try {
        return std::stoll(s);
    } catch (...) {
        return std::nullopt;
    }
}

// Whole numbers go through ParseInt first, and anything else must be read to its last character by
// strtod. An integer too long for ParseInt still comes out as a double, while "nan", "inf" and
// overflowing values give nothing.
std::optional<double> ParseNumber(const std::string& s) {
    if (auto i = ParseInt(s)) return static_cast<double>(*i);
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

Color Clamp01(Color c) {
    auto k = [](float v) { return std::clamp(v, 0.f, 1.f); };
    return {k(c.r), k(c.g), k(c.b), k(c.a)};
}

// Three significant digits, so 0.33333 is written as 0.333. The slack in Compare is wider than
// this rounding for channels in 0..1, so a dumped colour can be pasted into an expectation.
std::string ColorText(Color c) {
    return fmt::format("{:.3g},{:.3g},{:.3g},{:.3g}", c.r, c.g, c.b, c.a);
}

}  // namespace

Runner::Runner(game::Game& game, ManualClock& clock, std::ostream& out, std::ostream& err)
    : game_(game), clock_(clock), out_(out), err_(err) {
    RegisterBuiltins();
}

int Runner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << path << ": cannot open the script\n";
        return static_cast<int>(Outcome::Error);
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return RunText(ss.str(), path);
}

// Blank lines count towards the line number but are not run. A text with nothing to run ends as
// Ok.
int Runner::RunText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        Args words = SplitWords(line, &error);
        // Tested before the empty check, so that a line that failed to split is reported and not
        // skipped as blank.
        if (!error.empty()) {
            err_ << name << ":" << number << ": " << error << "\n  " << line << "\n";
            return static_cast<int>(Outcome::Error);
        }
        if (words.empty()) continue;
        Result r = RunLine(words);
        if (r.outcome == Outcome::ExpectFailed) {
            err_ << name << ":" << number << ": expectation failed: " << line << "\n  " << r.message << "\n";
            return static_cast<int>(Outcome::ExpectFailed);
        }
        if (r.outcome == Outcome::Error) {
            err_ << name << ":" << number << ": cannot run this line: " << r.message << "\n  " << line
                 << "\n";
            return static_cast<int>(Outcome::Error);
        }
    }
    return static_cast<int>(Outcome::Ok);
}

// Needs at least one word, which RunText ensures. A quoted first word is refused even if it spells
// a command.
Result Runner::RunLine(const Args& words) {
    auto it = commands_.find(words[0].text);
    if (words[0].quoted || it == commands_.end())
        return Result::Error("unknown command '" + words[0].text + "'");
    // The command's own name is cut off, so a[0] in a command is the first word after it.
    return it->second(*this, Args(words.begin() + 1, words.end()));
}

void Runner::StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // Hooks run before the clock and the world move, so what they set is in place for the
        // coming frame. Clock and world advance by the same kFrame, which keeps them in step
        // whatever the real time taken.
        for (auto& hook : frameHooks_)
            hook(world());
        clock_.Advance(kFrame);
        world().Frame(kFrame);
    }
}

// Callers must expect null. An object whose own name begins with "tag:" cannot be reached by name
// here, as the prefix is always read as a tag search.
GameObject* Runner::FindObject(const std::string& name) {
    // "tag:TAG" names the first active object with that tag, in hierarchy order.
    if (name.starts_with("tag:")) return world().FindWithTag(name.substr(4));
    return world().Find(name);
}

// Finds the component that has the wanted field or operation, taking who as a class name first and
// as an object name second. A class match without the member does not end the search; null means
// neither way found one.
Component* Runner::FindTarget(const std::string& who, const std::string& member, bool operation) {
    auto has = [&](Component* c) {
        if (!c) return false;
        if (operation) return c->Type().FindOperation(member) != nullptr;
        std::string base = member;
        // "items.size" is looked up as the field "items". The length test leaves a bare ".size"
        // alone, as nothing would remain of it.
        if (base.size() > 5 && base.ends_with(".size")) base.resize(base.size() - 5);
        return c->Type().FindField(base) != nullptr;
    };
    if (Component* c = world().FindComponentByClass(who); has(c)) return c;
    if (GameObject* o = world().Find(who)) {
        for (auto& c : o->components())
            if (has(c.get())) return c.get();
    }
    return nullptr;
}

// The order of the tests decides the type. Quotes force text, so "7" in quotes stays a string
// while a plain 7 is an int, and a word that fits nothing else is kept as text.
Value Runner::ParseValue(const Word& w, World& world) {
    if (w.quoted) return w.text;
    if (w.text == "true") return true;
    if (w.text == "false") return false;
    if (w.text == "null") return std::monostate{};
    if (auto i = ParseInt(w.text)) {
        // Integers outside 32 bits become doubles: 3000000000 is kept as a double instead of being
        // cut down to an int.
        if (*i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
        return static_cast<double>(*i);
    }
    if (auto d = ParseNumber(w.text)) return *d;
    // The comma is required, so a word like red is not turned into a colour here and can still
    // name an object.
    if (auto c = ParseColor(w.text); c && w.text.find(',') != std::string::npos) return *c;
    if (GameObject* o = world.Find(w.text)) return o;
    return w.text;
}

std::optional<Color> Runner::ParseColor(const std::string& s) {
    if (s == "red") return Color::Red();
    if (s == "green") return Color::Green();
    if (s == "yellow") return Color::Yellow();
    if (s == "white") return Color::White();
    if (s == "black") return Color::Black();
    if (s == "clear") return Color::Clear();
    // Alpha starts at 1, so "1,0.5,0" is an opaque colour with n at 3. "1,0" stops with n at 2 and
    // is refused.
    float v[4] = {0, 0, 0, 1};
    int n = 0;
    std::size_t start = 0;
    while (n < 4) {
        auto comma = s.find(',', start);
        auto part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto d = ParseNumber(part);
        // An empty part is not a number, so "1,0," is refused as well.
        if (!d) return std::nullopt;
        v[n++] = static_cast<float>(*d);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (n < 3) return std::nullopt;
    return Color(v[0], v[1], v[2], v[3]);
}

bool Runner::IsOperator(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Returns true or false when the two sides can be compared and no value when they cannot. A colour
// found in the game is handled first, then numbers, and text is what remains. why may be null, so
// it is tested before each write.
std::optional<bool> Runner::Compare(const Value& found, const std::string& op, const Word& expected,
                                    std::string* why) {
    // Booleans count as 1 and 0, so a true field matches both "true" and "1".
    auto numeric = [](const Value& v) -> std::optional<double> {
        if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
        return ValueToDouble(v);
    };
    auto cmp = [&](auto a, auto b) -> std::optional<bool> {
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
        return std::nullopt;
    };
    if (auto* c = std::get_if<Color>(&found)) {
        auto want = ParseColor(expected.text);
        if (!want) {
            if (why) *why = "'" + expected.text + "' is not a colour";
            return std::nullopt;
        }
        // Both sides are clamped to 0..1 first, so a channel of 1.5 in the game equals an expected
        // 1. Channels closer than 0.002 count as the same: 0.5 matches 0.501.
        Color a = Clamp01(*c), b = Clamp01(*want);
        bool same = std::abs(a.r - b.r) < 2e-3f && std::abs(a.g - b.g) < 2e-3f &&
                    std::abs(a.b - b.b) < 2e-3f && std::abs(a.a - b.a) < 2e-3f;
        if (op == "==") return same;
        if (op == "!=") return !same;
        if (why) *why = "colours compare only with == and !=";
        return std::nullopt;
    }
    // Quoting the expected word skips the numeric comparison and compares the value's text form
    // instead.
    if (!expected.quoted) {
        if (auto a = numeric(found)) {
            std::optional<double> b;
            if (expected.text == "true")
                b = 1;
            else if (expected.text == "false")
                b = 0;
            else
                b = ParseNumber(expected.text);
            if (b) {
                // Decimals as the game shows them: a little slack for float storage.
                if (op == "==" || op == "!=") {
                    // The slack grows with the expected value but never falls below 0.0001: for
                    // 0.1 it is 0.0001, for 2000 it is 0.2. The ordering operators below have
                    // none.
                    bool eq = std::abs(*a - *b) <= 1e-4 * std::max(1.0, std::abs(*b));
                    return op == "==" ? eq : !eq;
                }
                return cmp(*a, *b);
            }
        }
    }
    // Reached also when the value found is a number but the expected word is not, so == then
    // compares the number's text with that word.
    std::string a = ValueToString(found);
    if (op == "==" || op == "!=") return cmp(a, expected.text);
    if (why) *why = "text compares only with == and !=";
    return std::nullopt;
}

std::string Runner::DumpJson() {
    using nlohmann::json;
    json j;
    World& w = world();
    j["scene"] = w.activeSceneName();
    j["sceneIndex"] = w.activeSceneIndex();
    j["timescale"] = w.time().timeScale;
    j["volume"] = w.audio().listenerVolume;
    j["time"] = w.time().time;
    j["clock"] = w.clock().NowLocal().ToIso();
    json prefs = json::object();
    // A pref is either a 32-bit integer or a string; std::get throws on anything else, so a new
    // pref type needs its own branch here.
    for (auto& [k, v] : w.prefs().All()) {
        if (auto* i = std::get_if<std::int32_t>(&v))
            prefs[k] = *i;
        else
            prefs[k] = std::get<std::string>(v);
    }
    j["prefs"] = prefs;
    json objects = json::array();
    w.ForEachObject([&](GameObject& o) {
        json e;
        std::string path = o.name;
        // Walks up the parents and puts each name in front, so a wheel under a car under Level
        // becomes "Level/car/wheel".
        for (Transform* t = o.transform().parent(); t; t = t->parent())
            path = t->gameObject().name + "/" + path;
        e["path"] = path;
        // "active" is the object's own flag, while "hidden" is written only when it is not active
        // in the hierarchy. A reader must take a missing "hidden" as false, and a missing "tag" as
        // "Untagged".
        e["active"] = o.activeSelf();
        if (!o.activeInHierarchy()) e["hidden"] = true;
        if (o.tag != "Untagged") e["tag"] = o.tag;
        if (auto* t = o.GetComponent<Text>()) {
            e["text"] = t->text;
            e["color"] = ColorText(t->color);
        }
        // Runs after the Text block, so on an object with both components the image's colour
        // replaces the text's in "color".
        if (auto* i = o.GetComponent<Image>()) {
            e["color"] = ColorText(i->color);
            e["fill"] = i->fillAmount;
            e["sprite"] = i->sprite ? i->sprite->name : "";
        }
        if (auto* b = o.GetComponent<Button>()) e["interactable"] = b->interactable;
        objects.push_back(std::move(e));
    });
    j["objects"] = std::move(objects);
    return j.dump();
}

}  // namespace ht::script
