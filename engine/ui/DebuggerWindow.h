#pragma once
// The on-screen log window's model: every log line is kept in `Log`; the Menu key (`OpenKey`) opens the
// window, and so does a new line while `AutoShow` is set. Closing it ("X") clears the log. The front end
// draws it (a draggable, scrollable window); the rules live here so a headless run can check them.
//
// `AutoShow` is off unless this is a developer run (`developerRun`, the command line's --debug-log): a player
// should not see the window pop up over a drive because the game logged a line.

#include "engine/core/Component.h"

#include <mutex>
#include <string>

namespace ht {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class DebuggerWindow : public Component {
    HT_COMPONENT(DebuggerWindow)
  public:
    static DebuggerWindow* instance;
    static bool developerRun;

    std::string OpenKey = "Menu";  // the input action that opens the window
    bool AutoShow = developerRun;
    bool ShowWindow = false;
    int TextStyle = 16;  // the log text's size in pixels
    std::string Log;
    PixelRect Position, CloseButton, ScrollView, RectView;
    Vec2 ScrollPos{0.f};

    // Lays the window out for a screen of w x h pixels.
    void Layout(int w, int h);
    void HandleLog(const std::string& logString);
    // The "X": hides the window and empties the log.
    void Close();
    // The measured size of the log text: the content area grows to it and never shrinks.
    void Measure(float textWidth, float textHeight);
    // A copy of the log (lines may arrive from other threads).
    std::string Text() const;
    // Goes up with every change of the log, so the window measures it only when it changed.
    long long version() const;

    static void Describe(TypeBuilder<DebuggerWindow>& t);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    mutable std::mutex mutex_;
    int subscription_ = -1;
    long long version_ = 0;
};

}  // namespace ht
