/*
 * Holds the state of an on-screen log window: its text, visibility and layout rectangles. Awake
 * makes the first window the shared instance and subscribes it to the log; each line then passes
 * through HandleLog, which appends it and may show the window. Closing hides the window and
 * discards the text. One mutex guards text, visibility and layout, and the version number rises
 * whenever the text is changed.
 */
#include "engine/ui/DebuggerWindow.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace ht {

DebuggerWindow* DebuggerWindow::instance = nullptr;
bool DebuggerWindow::developerRun = false;

void DebuggerWindow::Describe(TypeBuilder<DebuggerWindow>& t) {
    t.Field("OpenKey", &DebuggerWindow::OpenKey)
        .Field("AutoShow", &DebuggerWindow::AutoShow)
        .Field("ShowWindow", &DebuggerWindow::ShowWindow)
        .Property("Log", [](const DebuggerWindow& d) { return Value(d.Text()); })
        .Property(
            "LastLine",
            [](const DebuggerWindow& d) {
                // Each entry ends in a newline, so the last one is removed before searching for
                // the break ahead of the final line: "a\nb\n" gives "b".
                std::string log = d.Text();
                if (!log.empty()) log.pop_back();
                return Value(log.substr(log.rfind('\n') == std::string::npos ? 0 : log.rfind('\n') + 1));
            })
        .Property("RectViewWidth",
                  [](const DebuggerWindow& d) { return Value(static_cast<double>(d.RectView.width)); })
        .Property("RectViewHeight",
                  [](const DebuggerWindow& d) { return Value(static_cast<double>(d.RectView.height)); })
        .Op("Close", &DebuggerWindow::Close)
        .Op("HandleLog", &DebuggerWindow::HandleLog)
        .Op("Measure", &DebuggerWindow::Measure);
}

void DebuggerWindow::Awake() {
    // A duplicate leaves before subscribing, so the first window keeps its log and lines aren't
    // collected twice.
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    Layout(1280, 720);
    // The callback captures this, so OnDestroy must unsubscribe before the object goes away.
    subscription_ = ht::Log::Subscribe([this](const LogLine& line) { HandleLog(line.text); });
}

void DebuggerWindow::OnDestroy() {
    if (subscription_ >= 0) ht::Log::Unsubscribe(subscription_);
    subscription_ = -1;
    // A destroyed duplicate must not clear the pointer to the surviving window.
    if (instance == this) instance = nullptr;
}

// At 1280 by 720 the window is 1270 by 360 at (640, 360), with a 127 by 36 close button and the
// scroll area below it. Calling this again discards measured sizes and scroll position.
void DebuggerWindow::Layout(int w, int h) {
    std::lock_guard lock(mutex_);
    Position = {static_cast<float>(w / 2), static_cast<float>(h / 2), static_cast<float>(w - 10),
                static_cast<float>(h / 2)};
    CloseButton = {0, 0, Position.width / 10, Position.height / 10};
    ScrollView = {0, Position.height / 10, Position.width, Position.height * 0.9f};
    RectView = {0, 0, ScrollView.width, ScrollView.height};
    ScrollPos = Vec2(0.f);
}

void DebuggerWindow::Update() {
    if (world().input().WasPressed(OpenKey)) {
        std::lock_guard lock(mutex_);
        ShowWindow = true;
    }
}

void DebuggerWindow::HandleLog(const std::string& logString) {
    std::lock_guard lock(mutex_);
    Log += logString;
    Log += '\n';
    ++version_;
    if (AutoShow) ShowWindow = true;
}

void DebuggerWindow::Close() {
    std::lock_guard lock(mutex_);
    ShowWindow = false;
    Log.clear();
    ++version_;
}

// The content area only grows here; closing the window doesn't shrink it, Layout does.
void DebuggerWindow::Measure(float textWidth, float textHeight) {
    std::lock_guard lock(mutex_);
    if (textWidth > RectView.width) RectView.width = textWidth;
    if (textHeight >= RectView.height) RectView.height = textHeight;
}

long long DebuggerWindow::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

// Returns a copy made under the lock, so the caller can read it while new lines arrive.
std::string DebuggerWindow::Text() const {
    std::lock_guard lock(mutex_);
    return Log;
}

}  // namespace ht
