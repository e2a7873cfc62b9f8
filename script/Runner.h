#pragma once
// The scripted runner: drives the game headless from a plain-text script, one command a line, with fixed
// frames of 1/60 s of real time. Exit status: 0 when every expectation held, 1 on the first that did not,
// 2 on a line that cannot run.
//
// Other parts of the game add their own commands and expectations with AddCommand / AddExpect / AddPrint.

#include "engine/core/World.h"
#include "game/Game.h"
#include "script/ScriptLexer.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ht::script {

enum class Outcome { Ok = 0, ExpectFailed = 1, Error = 2 };

struct Result {
    Outcome outcome = Outcome::Ok;
    std::string message;
    static Result Ok() { return {}; }
    static Result Fail(std::string m) { return {Outcome::ExpectFailed, std::move(m)}; }
    static Result Error(std::string m) { return {Outcome::Error, std::move(m)}; }
};

class Runner;
using Args = std::vector<Word>;
using Handler = std::function<Result(Runner&, const Args&)>;

class Runner {
  public:
    static constexpr float kFrame = 1.f / 60.f;

    Runner(game::Game& game, ManualClock& clock, std::ostream& out, std::ostream& err);

    // Runs every line; stops at the first failure or error. Returns the exit status.
    int RunFile(const std::string& path);
    int RunText(const std::string& text, const std::string& name = "script");

    void AddCommand(const std::string& name, Handler h) { commands_[name] = std::move(h); }
    // `expect KIND ...` and `print KIND ...`.
    void AddExpect(const std::string& kind, Handler h) { expects_[kind] = std::move(h); }
    void AddPrint(const std::string& kind, Handler h) { prints_[kind] = std::move(h); }
    // Called before every frame the runner steps (held inputs, device simulations).
    void AddFrameHook(std::function<void(World&)> hook) { frameHooks_.push_back(std::move(hook)); }

    World& world() { return game_.world(); }
    game::Game& game() { return game_; }
    ManualClock& clock() { return clock_; }
    std::ostream& out() { return out_; }
    void StepFrames(int n);

    // ---- helpers for command handlers
    GameObject* FindObject(const std::string& name);
    // "Class" or an object's name: the component to read or call.
    Component* FindTarget(const std::string& classOrObject, const std::string& member, bool operation);
    static Value ParseValue(const Word& w, World& world);
    // Compares found with the expectation text using an operator (== != < <= > >=). Numbers compare as
    // numbers, colours as colours (components clamped to 0..1), anything else as text.
    static std::optional<bool> Compare(const Value& found, const std::string& op, const Word& expected,
                                       std::string* why);
    static bool IsOperator(const std::string& s);
    static std::optional<Color> ParseColor(const std::string& s);
    std::string DumpJson();

  private:
    Result RunLine(const Args& words);
    void RegisterBuiltins();
    game::Game& game_;
    ManualClock& clock_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Handler> commands_;
    std::map<std::string, Handler> expects_;
    std::map<std::string, Handler> prints_;
    std::vector<std::function<void(World&)>> frameHooks_;
};

}  // namespace ht::script
