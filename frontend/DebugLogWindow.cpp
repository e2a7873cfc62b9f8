/*
 * Draws the log window for one frame from the DebuggerWindow's fields and writes back what the
 * user did. A changed log is measured before the layout; scroll position, centre and size are
 * stored after it, so the object carries them to the next frame.
 */
#include "frontend/DebugLogWindow.h"

#include <imgui.h>

#include <string>

namespace ht::frontend {

void DrawDebuggerWindow(DebuggerWindow& d) {
    // The content area follows the text's size and never shrinks; measured only when the log changed.
    static long long measured = -1;
    static ImVec2 text{0, 0};
    if (!d.ShowWindow) return;
    std::string log = d.Text();
    if (d.version() != measured) {
        measured = d.version();
        text = ImGui::CalcTextSize(log.c_str());
        d.Measure(text.x, text.y);
    }
    // Position holds the centre while ImGui wants the corner: x 400 with width 300 gives 250. Set
    // only on appearing, or it would fight a drag.
    ImGui::SetNextWindowPos({d.Position.x - d.Position.width / 2, d.Position.y - d.Position.height / 2},
                            ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({d.Position.width, d.Position.height}, ImGuiCond_Appearing);
    ImGui::PushID(100);
    bool open = true;
    if (ImGui::Begin("##DebuggerWindow", &open, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse)) {
        ImGui::SetCursorPos({d.CloseButton.x + 8, d.CloseButton.y + 8});
        bool close = ImGui::Button("X", {d.CloseButton.width, d.CloseButton.height});
        ImGui::SetCursorPos({d.ScrollView.x, d.ScrollView.y + 8});
        ImGui::BeginChild("Log", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::SetWindowFontScale(static_cast<float>(d.TextStyle) / ImGui::GetFontSize() *
                                  ImGui::GetIO().FontGlobalScale);
        ImGui::Dummy({0, 0});
        ImGui::SetCursorPos({0, 0});
        ImGui::TextUnformatted(log.c_str());
        // Pads short text to RectView's height: 120 of text in 400 adds 280.
        ImGui::Dummy({d.RectView.width, std::max(0.f, d.RectView.height - text.y)});
        d.ScrollPos = Vec2(ImGui::GetScrollX(), ImGui::GetScrollY());
        ImGui::EndChild();
        // Dragged: the window's new place is kept (as its centre and size).
        ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        d.Position = {pos.x + size.x / 2, pos.y + size.y / 2, size.x, size.y};
        // Closing waits until the window's place has been stored.
        if (close) d.Close();
    }
    ImGui::End();
    ImGui::PopID();
}

}  // namespace ht::frontend
