// The runner's built-in commands, expectations and prints.

#include "engine/ui/Widgets.h"
#include "script/Runner.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace ht::script {
namespace {

// Succeeds only when the parse stops at the end of the text, so "12x" is refused although strtoll
// reads 12 from it. A number beyond long long is clamped to the limit and still accepted here; the
// range tests of seed, memory, pref and frames are what turn it away.
bool IsInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size();
}

// The words are matched exactly, so "ON" or "1" is refused. On refusal out keeps its old value,
// and the caller has to look at the result before using it.
bool ParseOnOff(const Word& w, bool& out) {
    if (w.text == "on" || w.text == "true")
        out = true;
    else if (w.text == "off" || w.text == "false")
        out = false;
    else
        return false;
    return true;
}

// A wrongly written line is an Error, kept apart from Fail, which Check returns when a well-formed
// expectation does not hold.
Result Usage(const std::string& text) {
    return Result::Error("usage: " + text);
}

// Parses "OP VALUE" at args[at], or (when allowBare) a bare VALUE meaning ==.
bool OpAndValue(const Args& a, std::size_t at, std::string& op, Word& value, bool allowBare = false) {
    // The word count must match exactly, so trailing words are refused. For "expect text Title ==
    // Play" the handler gets Title, == and Play; at is 1, the size is 3, and the last two become
    // op and value. A quoted "==" is plain text and does not count as an operator.
    if (a.size() == at + 2 && Runner::IsOperator(a[at].text) && !a[at].quoted) {
        op = a[at].text;
        value = a[at + 1];
        return true;
    }
    // The short form: for "expect active Popup true" at is 1 and the size is 2, so the last word
    // is the value and the operator becomes ==.
    if (allowBare && a.size() == at + 1) {
        op = "==";
        value = a[at];
        return true;
    }
    return false;
}

// Turns a comparison into one of three results: Error when the two sides cannot be compared, Ok
// when the comparison holds, and Fail when it does not.
Result Check(const Value& found, const std::string& op, const Word& want, const std::string& what) {
    std::string why;
    auto ok = Runner::Compare(found, op, want, &why);
    // The outer test asks whether there is an answer at all, the next one whether that answer is
    // true. Testing only one of them would mix up a badly written expectation with one that was
    // not met.
    if (!ok) return Result::Error(why);
    if (*ok) return Result::Ok();
    // The quotes are put back around a quoted word, so the message tells the text "1" from the
    // number 1.
    return Result::Fail(fmt::format("expected {} {} {}, found {}", what, op,
                                    want.quoted ? "\"" + want.text + "\"" : want.text, ValueToString(found)));
}

// Reads "Class.field" or "Class.field.size" (a list's length).
bool ReadField(Runner& r, const std::string& fieldPath, Value& out, std::string& error) {
    // The split is at the first dot, so "Garage.cars.size" gives the class Garage and the field
    // "cars.size"; the suffix is taken off further down.
    auto dot = fieldPath.find('.');
    if (dot == std::string::npos) {
        error = "'" + fieldPath + "' is not Class.field";
        return false;
    }
    std::string cls = fieldPath.substr(0, dot), field = fieldPath.substr(dot + 1);
    // The last argument asks for a field, where the call command passes true for an operation. The
    // code below relies on the type of the component found having that field.
    Component* c = r.FindTarget(cls, field, false);
    if (!c) {
        error = "no live component or object '" + cls + "' with a field '" + field + "'";
        return false;
    }
    // The suffix is five characters long, and the test for more than five makes sure a field name
    // stands before it. "cars.size" has nine characters, so the first four, "cars", are looked up.
    bool size = field.size() > 5 && field.ends_with(".size");
    const FieldInfo* f = c->Type().FindField(size ? field.substr(0, field.size() - 5) : field);
    if (size) {
        // A field without a size reader is not a list, which is reported as an error instead of
        // being read as length 0.
        if (!f->size) {
            error = "'" + field + "' is not a list";
            return false;
        }
        out = f->size(*c);
        return true;
    }
    out = f->get(*c);
    // The number also is what "print field" shows, since only the expect side passes the wanted
    // word through EnumWord.
    if (!f->enumNames.empty()) {
        // Enumerations read as their number; comparisons by name are mapped by the caller.
    }
    return true;
}

// A named object, or null with the reason in `error`.
GameObject* ObjectOf(Runner& r, const std::string& name, std::string& error) {
    GameObject* o = r.FindObject(name);
    if (!o) error = "no object '" + name + "'";
    return o;
}

// The widget of type T on a named object, or null with the reason in `error`.
template <typename T>
T* WidgetOf(Runner& r, const std::string& name, const char* what, std::string& error) {
    // There are two different reasons for a null result. If the object is missing, ObjectOf has
    // already written the message, and the second test leaves it in place.
    GameObject* o = ObjectOf(r, name, error);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (o && !c) error = "'" + name + "' has no " + what;
    return c;
}

// An enumeration's value named in a script ("Stunts") as its number.
Word EnumWord(Runner& r, const std::string& fieldPath, const Word& w) {
    // Whatever cannot be translated comes back unchanged: a path without a dot, an unknown target
    // or field, a word that is no value name. The caller then reports the problem in its own
    // terms. A quoted word is meant as literal text and is never translated.
    auto dot = fieldPath.find('.');
    if (dot == std::string::npos || w.quoted) return w;
    Component* c = r.FindTarget(fieldPath.substr(0, dot), fieldPath.substr(dot + 1), false);
    if (!c) return w;
    const FieldInfo* f = c->Type().FindField(fieldPath.substr(dot + 1));
    if (!f) return w;
    // The result is unquoted so that it is treated as a number: if Stunts has the value 2, the
    // word Stunts becomes 2. Names must match in case.
    for (auto& [name, value] : f->enumNames)
        if (name == w.text) return Word{std::to_string(value), false};
    return w;
}

}  // namespace

// Registers the commands one by one, then builds an expectation and a print from each entry of a
// shared table of readers. The handlers capture no world and ask the runner for it when they run,
// because a restart may have replaced the one that was there at registration.
void Runner::RegisterBuiltins() {
    AddCommand("clock", [](Runner& r, const Args& a) {
        if (a.size() != 1 && !(a.size() == 3 && a[1].text == "tz"))
            return Usage("clock YYYY-MM-DDTHH:MM[:SS] [tz +HH:MM]");
        int offset = 0;
        if (a.size() == 3) {
            const std::string& tz = a[2].text;
            int h = 0, m = 0;
            char sign = 0;
            // All three parts must be read, so "+05" is refused. The hour and minute limits are
            // tested separately, which lets +14:59 through and stops +15:00.
            if (std::sscanf(tz.c_str(), "%c%2d:%2d", &sign, &h, &m) != 3 || (sign != '+' && sign != '-') ||
                h > 14 || m > 59)
                return Result::Error("bad time zone '" + tz + "' (want +HH:MM or -HH:MM)");
            // The sign applies to hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330
            // minutes. Without tz the offset stays 0.
            offset = (sign == '-' ? -1 : 1) * (h * 60 + m);
        }
        DateTime t;
        // The same offset goes to the parser and to the clock, so the time typed in the script and
        // the clock's setting refer to one zone.
        if (!DateTime::Parse(a[0].text, offset, t))
            return Result::Error("bad date and time '" + a[0].text + "'");
        r.clock().Set(t.ToUnix(), offset);
        return Result::Ok();
    });
    AddCommand("seed", [](Runner& r, const Args& a) {
        long long n = 0;
        // The range is tested on the wide type before the casts below; 4294967296 would otherwise
        // wrap round to seed 0.
        if (a.size() != 1 || !IsInt(a[0].text, n) || n < 0 || n > 0xffffffffLL)
            return Usage("seed N (0 to 4294967295)");
        r.world().random().Seed(static_cast<std::uint32_t>(n));
        // The line above affects only the running world; the options hold the settings that
        // outlast it, as for the device command.
        r.game().options().seed = static_cast<std::uint32_t>(n);
        return Result::Ok();
    });
    AddCommand("device", [](Runner& r, const Args& a) {
        if (a.size() != 2)
            return Usage(
                "device language NAME | memory MB | network on|off | storeapp on|off | opener all|web|none");
        // This is a reference to the live device, so a change takes effect at once in the running
        // world.
        Device& d = r.world().device();
        const std::string& what = a[0].text;
        if (what == "language") {
            auto lang = ParseSystemLanguage(a[1].text);
            if (!lang) return Result::Error("unknown language '" + a[1].text + "'");
            d.systemLanguage = *lang;
        } else if (what == "memory") {
            long long mb = 0;
            // The shift binds tighter than the comparison, so the limit is 1073741824, which still
            // fits the int cast below.
            if (!IsInt(a[1].text, mb) || mb < 0 || mb > 1 << 30)
                return Result::Error("memory wants megabytes");
            d.systemMemorySizeMB = static_cast<int>(mb);
        } else if (what == "network") {
            bool on = false;
            if (!ParseOnOff(a[1], on)) return Usage("device network on|off");
            d.internetReachability =
                on ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
        } else if (what == "opener") {
            // What this computer can open: everything, web pages only (no store app), or nothing.
            const std::string& kind = a[1].text;
            if (kind != "all" && kind != "web" && kind != "none") return Usage("device opener all|web|none");
            // The word is captured by value because the opener stays in the device, and in the
            // copy kept by the options, long after this command's arguments are gone.
            d.opener = [kind](const std::string& url) {
                return kind == "all" || (kind == "web" && !url.starts_with("market://"));
            };
        } else if (what == "storeapp") {
            bool on = false;
            if (!ParseOnOff(a[1], on)) return Usage("device storeapp on|off");
            d.storeAppInstalled = on;
        } else {
            return Result::Error("unknown device fact '" + what + "'");
        }
        // Reached only when a fact was changed; the refusals above return early and leave the
        // options as they were. The whole device is copied, so facts changed earlier are kept as
        // well.
        r.game().options().device = d;  // a restart keeps the device
        return Result::Ok();
    });
    AddCommand("pref", [](Runner& r, const Args& a) {
        // The two forms store different types: "pref set K 5" stores an integer and "pref setstr K
        // 5" a string. The pref reader below hands back whichever type it finds.
        if (a.size() != 3 || (a[0].text != "set" && a[0].text != "setstr"))
            return Usage("pref set KEY N | pref setstr KEY \"text\"");
        if (a[0].text == "set") {
            long long v = 0;
            // Tested before the cast, so a number outside 32 bits is reported and not stored as a
            // different one.
            if (!IsInt(a[2].text, v) || v < INT32_MIN || v > INT32_MAX)
                return Result::Error("'" + a[2].text + "' is not a 32-bit integer");
            r.world().prefs().SetInt(a[1].text, static_cast<std::int32_t>(v));
        } else {
            r.world().prefs().SetString(a[1].text, a[2].text);
        }
        return Result::Ok();
    });
    AddCommand("load", [](Runner& r, const Args& a) {
        if (a.size() != 1) return Usage("load SCENE");
        if (!r.world().LoadScene(a[0].text)) return Result::Error("no scene '" + a[0].text + "'");
        return Result::Ok();
    });
    AddCommand("restart", [](Runner& r, const Args& a) {
        if (!a.empty()) return Usage("restart");
        r.game().Restart();
        return Result::Ok();
    });
    AddCommand("wait", [](Runner& r, const Args& a) {
        char* end = nullptr;
        // With a wrong number of words s becomes -1 and end stays null; the count is tested first
        // below, so neither a[0] nor end is used in that case.
        double s = a.size() == 1 ? std::strtod(a[0].text.c_str(), &end) : -1;
        // Written as !(s >= 0) because "nan" parses as a number and would pass a test for s < 0.
        // The upper limit also stops "inf".
        if (a.size() != 1 || end != a[0].text.c_str() + a[0].text.size() || !(s >= 0) || s > 86400)
            return Usage("wait SECONDS");
        // Time passes in whole frames, rounded to the nearest, so a wait shorter than half a frame
        // steps none.
        r.StepFrames(static_cast<int>(std::lround(s / kFrame)));
        return Result::Ok();
    });
    AddCommand("frames", [](Runner& r, const Args& a) {
        long long n = 0;
        if (a.size() != 1 || !IsInt(a[0].text, n) || n < 0 || n > 10'000'000) return Usage("frames N");
        r.StepFrames(static_cast<int>(n));
        return Result::Ok();
    });
    AddCommand("call", [](Runner& r, const Args& a) {
        std::string cls, op;
        if (a.empty()) return Usage("call Class.Operation ARGS...");
        auto dot = a[0].text.find('.');
        if (dot == std::string::npos) return Usage("call Class.Operation ARGS...");
        cls = a[0].text.substr(0, dot);
        op = a[0].text.substr(dot + 1);
        // True asks for an operation, so a class or object of the right name is accepted only for
        // something that can be called on it.
        Component* c = r.FindTarget(cls, op, true);
        if (!c)
            return Result::Error("no live component or object '" + cls + "' with an operation '" + op + "'");
        std::vector<Value> args;
        // Starts at 1 because word 0 is the Class.Operation path.
        for (std::size_t i = 1; i < a.size(); ++i)
            args.push_back(ParseValue(a[i], r.world()));
        // The number of arguments is checked before the call so that the two mistakes get separate
        // messages. "call splPageControl.ShowAds 1" stops here, as ShowAds takes none; arguments
        // of the wrong type are reported by the call below.
        if (!c->Type().FindOperation(op, static_cast<int>(args.size())))
            return Result::Error(
                fmt::format("{}.{} does not take {} argument(s)", c->Type().Name(), op, args.size()));
        if (!c->CallOperation(op, args))
            return Result::Error("the arguments do not fit " + c->Type().Name() + "." + op);
        return Result::Ok();
    });
    AddCommand("press", [](Runner& r, const Args& a) {
        // A key or gamepad action for the next frame; the last six move through the menus.
        static const std::set<std::string> kActions = {"Pause",  "Back",     "Reset", "Camera", "Skip",
                                                       "Submit", "Up",       "Down",  "Left",   "Right",
                                                       "Next",   "Previous", "Menu"};
        // An unknown name is refused here, since inserted as it stands it would match no action
        // and the script would go on without a word.
        if (a.size() != 1 || !kActions.count(a[0].text))
            return Usage("press Pause|Back|Reset|Camera|Skip|Submit|Up|Down|Left|Right|Next|Previous|Menu");
        r.world().input().pressed.insert(a[0].text);
        return Result::Ok();
    });
    AddCommand("click", [](Runner& r, const Args& a) {
        // The command reports Ok whether or not the button reacted, so a script has to check the
        // effect with an expectation of its own.
        if (a.size() != 1) return Usage("click OBJECT");
        GameObject* o = r.FindObject(a[0].text);
        if (!o) return Result::Error("no object '" + a[0].text + "'");
        auto* b = o->GetComponent<Button>();
        if (!b) return Result::Error("'" + a[0].text + "' is not a button");
        b->Click();  // hidden or not interactable: nothing happens, as for a player
        return Result::Ok();
    });
    AddCommand("trigger", [](Runner& r, const Args& a) {
        if (a.size() != 3) return Usage("trigger enter|stay|exit OBJECT VOLUME");
        // Has no value until the chain below sets it; the last branch returns, so the dispatch is
        // not reached with it unset.
        ContactPhase phase;
        if (a[0].text == "enter")
            phase = ContactPhase::Enter;
        else if (a[0].text == "stay")
            phase = ContactPhase::Stay;
        else if (a[0].text == "exit")
            phase = ContactPhase::Exit;
        else
            return Usage("trigger enter|stay|exit OBJECT VOLUME");
        // Either side may be named by tag: the first active object with it, in hierarchy order.
        auto find = [&r](const Word& w) { return r.FindObject(w.text); };
        GameObject* obj = find(a[1]);
        if (!obj) return Result::Error("no object '" + a[1].text + "'");
        GameObject* vol = find(a[2]);
        if (!vol) return Result::Error("no volume '" + a[2].text + "'");
        // The script names the object first and the volume second, but the dispatch takes the
        // volume first: "trigger enter Car Gate" passes Gate, then Car.
        r.world().DispatchTrigger(*vol, *obj, phase);
        return Result::Ok();
    });
    AddCommand("contact", [](Runner& r, const Args& a) {
        char* end = nullptr;
        double speed = a.size() == 4 ? std::strtod(a[3].text.c_str(), &end) : 0;
        // Infinity and nan are refused because the speed is multiplied into both velocities below.
        // A negative speed is accepted and reverses them.
        if (a.size() != 4 || end != a[3].text.c_str() + a[3].text.size() || !std::isfinite(speed))
            return Usage("contact enter|stay|exit OBJECT OTHER SPEED");
        ContactPhase phase;
        if (a[0].text == "enter")
            phase = ContactPhase::Enter;
        else if (a[0].text == "stay")
            phase = ContactPhase::Stay;
        else if (a[0].text == "exit")
            phase = ContactPhase::Exit;
        else
            return Usage("contact enter|stay|exit OBJECT OTHER SPEED");
        GameObject* x = r.FindObject(a[1].text);
        GameObject* y = r.FindObject(a[2].text);
        // Names the first of the two that is missing: OBJECT if it was not found, otherwise OTHER.
        if (!x || !y) return Result::Error("no object '" + (x ? a[2].text : a[1].text) + "'");
        Vec3 dir = y->transform().position() - x->transform().position();
        // Two objects at the same place give a zero vector, and normalising that would yield nan;
        // the z axis stands in for the direction then.
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : Vec3(0, 0, 1);
        Vec3 mid = (x->transform().position() + y->transform().position()) * 0.5f;
        // Each side gets a record of the same contact seen from itself, with the other object in
        // it and the directions reversed. With x at (0,0,0), y at (4,0,0) and speed 10, dir is
        // (1,0,0) and mid is (2,0,0): x gets velocity (10,0,0) and contact direction (-1,0,0), y
        // gets (-10,0,0) and (1,0,0).
        Collision forX{y, y, dir * static_cast<float>(speed), {{mid, -dir}}};
        Collision forY{x, x, -dir * static_cast<float>(speed), {{mid, dir}}};
        r.world().DispatchCollision(*x, forX, *y, forY, phase);
        return Result::Ok();
    });
    AddCommand("set", [](Runner& r, const Args& a) {
        if (a.size() != 3 || a[0].text != "field") return Usage("set field Class.field VALUE");
        auto dot = a[1].text.find('.');
        if (dot == std::string::npos) return Usage("set field Class.field VALUE");
        std::string cls = a[1].text.substr(0, dot), field = a[1].text.substr(dot + 1);
        Component* c = r.FindTarget(cls, field, false);
        if (!c)
            return Result::Error("no live component or object '" + cls + "' with a field '" + field + "'");
        const FieldInfo* f = c->Type().FindField(field);
        // A field may be described for reading only; it has no setter then.
        if (!f->set) return Result::Error("'" + a[1].text + "' cannot be set");
        Word w = EnumWord(r, a[1].text, a[2]);
        // A value name has become a number by now, so an unquoted word that is still not an
        // integer is a misspelt name. The number itself is not compared with the named values.
        if (!f->enumNames.empty() && !w.quoted) {
            long long n = 0;
            if (!IsInt(w.text, n)) return Result::Error("'" + a[2].text + "' is not a value of " + a[1].text);
        }
        if (!f->set(*c, ParseValue(w, r.world())))
            return Result::Error("'" + a[2].text + "' does not fit " + a[1].text);
        return Result::Ok();
    });
    AddCommand("expect", [](Runner& r, const Args& a) {
        if (a.empty()) return Usage("expect KIND ...");
        // The table is searched when the line runs, so kinds added later through AddExpect, such
        // as those of the ad commands, are found too.
        auto it = r.expects_.find(a[0].text);
        if (it == r.expects_.end()) return Result::Error("unknown expectation '" + a[0].text + "'");
        // The kind is cut off, so a handler counts its own words from 0.
        return it->second(r, Args(a.begin() + 1, a.end()));
    });
    AddCommand("print", [](Runner& r, const Args& a) {
        if (a.empty()) return Usage("print KIND ...");
        auto it = r.prints_.find(a[0].text);
        if (it == r.prints_.end()) return Result::Error("unknown value to print '" + a[0].text + "'");
        return it->second(r, Args(a.begin() + 1, a.end()));
    });
    AddCommand("dump", [](Runner& r, const Args& a) {
        if (!a.empty()) return Usage("dump");
        r.out() << r.DumpJson() << "\n";
        return Result::Ok();
    });

    // ---- values that expect and print share: each reads a Value from its arguments.
    struct Reader {
        // Serves both messages: it is put after "expect " with " OP VALUE" behind it, and after
        // "print " alone.
        std::string usage;
        std::size_t args;  // words before the operator
        // Fills the value and returns true, or returns false with the reason in the string.
        std::function<bool(Runner&, const Args&, Value&, std::string&)> read;
    };
    std::vector<std::pair<std::string, Reader>> readers = {
        {"pref",
         {"pref KEY", 1,
          [](Runner& r, const Args& a, Value& v, std::string&) {
              v = 0;  // a missing key reads 0, as the game reads it
              for (auto& [key, value] : r.world().prefs().All()) {
                  if (key != a[0].text) continue;
                  // The value keeps its stored type, so a number saved as text is compared as
                  // text.
                  if (auto* i = std::get_if<std::int32_t>(&value))
                      v = static_cast<int>(*i);
                  else
                      v = std::get<std::string>(value);
              }
              return true;
          }}},
        {"text",
         {"text OBJECT", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) {
              auto* w = WidgetOf<Text>(r, a[0].text, "text", e);
              if (!w) return false;
              v = w->text;
              return true;
          }}},
        {"active",
         {"active OBJECT", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) {
              GameObject* o = ObjectOf(r, a[0].text, e);
              if (!o) return false;
              v = o->activeSelf();
              return true;
          }}},
        {"color",
         {"color OBJECT", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) {
              GameObject* o = ObjectOf(r, a[0].text, e);
              if (!o) return false;
              // Text is asked first, so an object with both widgets reports the colour of its
              // text.
              if (auto* t = o->GetComponent<Text>())
                  v = t->color;
              else if (auto* i = o->GetComponent<Image>())
                  v = i->color;
              else {
                  e = "'" + a[0].text + "' has no colour";
                  return false;
              }
              return true;
          }}},
        {"fill",
         {"fill OBJECT", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) {
              auto* w = WidgetOf<Image>(r, a[0].text, "image", e);
              if (!w) return false;
              v = static_cast<double>(w->fillAmount);
              return true;
          }}},
        {"interactable",
         {"interactable OBJECT", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) {
              auto* w = WidgetOf<Button>(r, a[0].text, "button", e);
              if (!w) return false;
              v = w->interactable;
              return true;
          }}},
        {"sprite",
         {"sprite OBJECT", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) {
              auto* w = WidgetOf<Image>(r, a[0].text, "image", e);
              if (!w) return false;
              // An image without a sprite reads as empty text, which lets a script expect that
              // none is set.
              v = w->sprite ? w->sprite->name : std::string();
              return true;
          }}},
        {"field",
         {"field Class.field", 1,
          [](Runner& r, const Args& a, Value& v, std::string& e) { return ReadField(r, a[0].text, v, e); }}},
        {"timescale",
         {"timescale", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = static_cast<double>(r.world().time().timeScale);
              return true;
          }}},
        {"volume",
         {"volume", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = static_cast<double>(r.world().audio().listenerVolume);
              return true;
          }}},
        {"scene",
         {"scene", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = r.world().activeSceneName();
              return true;
          }}},
        {"quit",
         {"quit", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = r.world().device().quitRequested;
              return true;
          }}},
        {"opened",
         {"opened", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = r.world().device().lastOpenedUrl;
              return true;
          }}},
        {"openedcount",
         {"openedcount", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = static_cast<double>(r.world().device().openedUrls.size());
              return true;
          }}},
        {"sceneasked",
         {"sceneasked", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = r.world().lastSceneAsked();
              return true;
          }}},
        {"clock",
         {"clock", 0,
          [](Runner& r, const Args&, Value& v, std::string&) {
              v = r.world().clock().NowLocal().ToIso();
              return true;
          }}},
    };
    for (auto& [kind, reader] : readers) {
        // The reader and the kind are copied into the handler, because the table is a local
        // variable and is gone once registration ends.
        AddExpect(kind, [reader, kind](Runner& r, const Args& a) {
            std::string op;
            Word want;
            // These two kinds read a yes or no, so the operator may be left out; the others must
            // have one.
            bool bare = kind == "active" || kind == "interactable";
            if (a.size() < reader.args || !OpAndValue(a, reader.args, op, want, bare))
                return Usage("expect " + reader.usage + " OP VALUE");
            Value v;
            std::string err;
            // A value that cannot be read is an Error even under !=, so a misspelt object name
            // does not pass as "different".
            if (!reader.read(r, a, v, err)) return Result::Error(err);
            // The field reader gives an enumeration as its number, so a wanted name has to become
            // a number before the two are compared.
            if (kind == "field") want = EnumWord(r, a[0].text, want);
            // For a kind without words of its own, such as timescale, a[0] is already the operator
            // and must stay out of the description.
            std::string what = kind + (reader.args ? " " + a[0].text : "");
            return Check(v, op, want, what);
        });
        AddPrint(kind, [reader](Runner& r, const Args& a) {
            if (a.size() != reader.args) return Usage("print " + reader.usage);
            Value v;
            std::string err;
            if (!reader.read(r, a, v, err)) return Result::Error(err);
            r.out() << ValueToString(v) << "\n";
            return Result::Ok();
        });
    }
}

}  // namespace ht::script
