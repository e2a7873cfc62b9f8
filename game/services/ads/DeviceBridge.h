#pragma once
// The one narrow door between the game and the device side: static calls on named device classes, calls on
// device objects (the current activity and what it hands out), and proxy objects through which the device
// calls back. On a phone this is the native bridge; on the desktop a simulated device answers
// (SimulatedDevice). Every call is recorded so that tests and scripts can check the call contract call by
// call.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// A device-side object handed to the game (the current activity, a package manager, an intent). An empty
// class name is the null object.
struct JavaObject {
    std::string className;
    bool isNull() const { return className.empty(); }
};

class AndroidJavaProxy;

// One argument of a device call, in the device's own types: int values are boxed 32-bit integers.
using BridgeArg = std::variant<std::monostate, JavaObject, std::string, std::int32_t, bool,
                               std::shared_ptr<AndroidJavaProxy>>;
using BridgeArgs = std::vector<BridgeArg>;
using BridgeResult = std::variant<std::monostate, std::string, bool, JavaObject>;

// A game-side object that implements a device-side callback interface. The device calls Invoke with the
// callback's method name and arguments, on the device's own thread.
class AndroidJavaProxy {
  public:
    explicit AndroidJavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& interfaceName() const { return interfaceName_; }
    // False when the interface has no such method or the arguments do not fit it (the call is dropped).
    virtual bool Invoke(std::string_view method, const BridgeArgs& args) = 0;

  private:
    std::string interfaceName_;
};

// A call the game made to the device side.
struct DeviceCall {
    std::string className;
    std::string method;
    BridgeArgs args;
};

// "AdCenter.showBannerG \"am_banner\" <activity> 1 <proxy com.a.a.BannerGListener>"
std::string ToString(const BridgeArg& arg);
std::string ToString(const DeviceCall& call);

// A pattern over recorded calls: "CLASS.METHOD ARG..." matched on the class, the method and the leading
// string and integer arguments given. Activity and listener arguments are left out before matching; an
// unquoted `*` matches any one argument. The caller splits the text into words (scripts split it as script
// words).
class DeviceCallPattern {
  public:
    struct Word {
        std::string text;
        bool quoted = false;
    };
    // False (with a reason) when the first word is not CLASS.METHOD.
    static bool FromWords(const std::vector<Word>& words, DeviceCallPattern& out, std::string* error);
    bool Matches(const DeviceCall& call) const;

  private:
    struct Arg {
        std::string text;
        bool any = false;
    };
    std::string className_, method_;
    std::vector<Arg> args_;
};

class DeviceBridge {
  public:
    virtual ~DeviceBridge() = default;
    // A static method of a device class. Called on the game's main loop.
    virtual BridgeResult CallStatic(std::string_view className, std::string_view method, BridgeArgs args) = 0;
    // A method of a device object (the activity's "getPackageName", a package manager's look-up).
    virtual BridgeResult Call(const JavaObject& target, std::string_view method, BridgeArgs args) = 0;
    // The static field "currentActivity" of the engine's player class: the activity the game runs in.
    virtual JavaObject CurrentActivity() = 0;

    // The bridge the clients use: installed with the device of the running world, null when there is none
    // (the clients then fall back to their stand-alone forms).
    static DeviceBridge* Current();
    static void SetCurrent(DeviceBridge* bridge);
};

// Keeps every call made through it, safe to read from any thread.
class DeviceCallLog {
  public:
    void Add(DeviceCall call);
    std::vector<DeviceCall> Calls() const;
    int Count(const DeviceCallPattern& pattern) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<DeviceCall> calls_;
};

// Helpers for proxies: read argument i as a type, or fail.
bool ArgString(const BridgeArgs& args, std::size_t i, std::string& out);
bool ArgInt(const BridgeArgs& args, std::size_t i, std::int32_t& out);
bool ArgBool(const BridgeArgs& args, std::size_t i, bool& out);

}  // namespace game
