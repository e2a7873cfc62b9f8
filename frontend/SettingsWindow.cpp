/*
 * Draws the key bindings and settings with ImGui, edits the caller's objects in place and reports
 * which of the two changed, so that the caller can save and apply them. Adding a key takes two
 * steps: the "+" button stores the action in capture_, and a later key press reaches Capture,
 * which binds it and ends the wait. Between frames the window remembers only that action and the
 * state of the resolution slider; the other widgets are filled from the arguments at each draw.
 */
#include "frontend/SettingsWindow.h"

#include "frontend/FramePacing.h"

#include <SDL_keyboard.h>
#include <imgui.h>

#include <algorithm>
#include <string>

namespace ht::frontend {

// The wait ends before the key is looked at, so Escape ends it too. False means either that
// nothing was waiting or that no binding was added; a caller that must keep Escape from the game
// has to ask capturing() first.
bool SettingsWindow::Capture(Bindings& bindings, SDL_Scancode key) {
    if (!capture_) return false;
    BindAction a = *capture_;
    capture_.reset();
    if (key == SDL_SCANCODE_ESCAPE) return false;
    return bindings.Add(a, key);
}

SettingsWindow::Changes SettingsWindow::Draw(Bindings& bindings, FrontendSettings& settings,
                                             const RenderQuality& inUse, bool* open) {
    Changes changes;
    ImGui::SetNextWindowSize(ImVec2(520, 520), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(60, 40), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Controls and settings", open)) {
        // ImGui wants End after every Begin, even one that returns false for a collapsed window.
        ImGui::End();
        return changes;
    }
    if (ImGui::BeginTable("bindings", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthFixed, 110);
        ImGui::TableSetupColumn("Keys (click one to remove it)");
        ImGui::TableHeadersRow();
        for (int i = 0; i < kBindActionCount; ++i) {
            auto a = static_cast<BindAction>(i);
            // The "+" buttons share a label, and a key may appear in several rows; the row's ID
            // keeps ImGui from mixing them up.
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(std::string(BindActionName(a)).c_str());
            ImGui::TableNextColumn();
            // Removal waits until the loop is over, so the bindings do not change while their keys
            // are being walked.
            SDL_Scancode removed = SDL_SCANCODE_UNKNOWN;
            for (SDL_Scancode k : bindings.Keys(a)) {
                ImGui::PushID(static_cast<int>(k));
                if (ImGui::SmallButton(SDL_GetScancodeName(k))) removed = k;
                ImGui::PopID();
                ImGui::SameLine();
            }
            if (removed != SDL_SCANCODE_UNKNOWN) {
                bindings.Remove(a, removed);
                changes.bindings = true;
            }
            if (capture_ && *capture_ == a) {
                ImGui::TextColored(ImVec4(1, 0.8f, 0.2f, 1), "press a key (Esc cancels)");
            } else if (ImGui::SmallButton("+")) {
                capture_ = a;
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (ImGui::Button("Default keys")) {
        bindings = Bindings::Defaults();
        changes.bindings = true;
    }
    ImGui::Separator();
    changes.settings |= ImGui::Checkbox("Pause when the window loses focus", &settings.pauseOnFocusLoss);
    changes.settings |= ImGui::Checkbox("Mute", &settings.muted);
    changes.settings |= ImGui::Checkbox("Vertical sync", &settings.vsync);
    // The index serves both this list and kFrameCaps, so they must keep the same order. Index 1 is
    // the fallback when no cap matches.
    const char* capNames[] = {"30", "60", "120", "144", "unlimited"};
    int cap = 1;
    for (int i = 0; i < 5; ++i)
        if (kFrameCaps[i] == settings.frameCap) cap = i;
    if (ImGui::Combo("Frame cap", &cap, capNames, 5)) {
        settings.frameCap = kFrameCaps[cap];
        changes.settings = true;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("(without vsync)");
    changes.settings |= ImGui::Checkbox("Fullscreen (F11)", &settings.fullscreen);
    changes.settings |= ImGui::Checkbox("Frame time (F3)", &settings.showFrameTime);
    // In the order of the Quality enumerators, since the index is cast to and from the enum.
    const char* qualities[] = {"auto", "low", "medium", "high"};
    int quality = static_cast<int>(settings.quality);
    if (ImGui::Combo("Quality", &quality, qualities, 4)) {
        settings.quality = static_cast<Quality>(quality);
        changes.settings = true;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("(%s: 3D at %d%%, shadows %d)", std::string(QualityName(inUse.level)).c_str(),
                        static_cast<int>(inUse.renderScale * 100 + 0.5f), inUse.shadowMapSize);
    // Runs parallel to names below. -1 and 0 are the special values that ResolveQuality knows.
    const int sizes[] = {-1, 0, 512, 1024, 2048, 4096};
    const char* names[] = {"as the quality", "off", "512", "1024", "2048", "4096"};
    int current = 0;
    for (int i = 0; i < 6; ++i)
        if (sizes[i] == settings.shadowMapSize) current = i;
    if (ImGui::Combo("Shadows", &current, names, 6)) {
        settings.shadowMapSize = sizes[current];
        changes.settings = true;
    }
    bool ownScale = settings.renderScale > 0;
    if (ImGui::Checkbox("Own 3D resolution", &ownScale)) {
        // Ticking the box starts from the scale in use, so the picture does not jump: at low
        // quality the slider begins at 50%. Unticking gives the choice back to the quality.
        settings.renderScale = ownScale ? inUse.renderScale : -1.f;
        changes.settings = true;
    }
    if (ownScale) {
        ImGui::SameLine();
        // Applied and saved when the slider is let go, not at every step of the drag.
        if (!ImGui::IsItemActive() && !dragging_) dragPercent_ = settings.renderScale * 100;
        ImGui::SliderFloat("##scale", &dragPercent_, 25, 100, "%.0f%%");
        // Remembered for the next frame, where it stops the stored setting, still the old one
        // during a drag, from overwriting the slider's value.
        dragging_ = ImGui::IsItemActive();
        if (ImGui::IsItemDeactivatedAfterEdit()) {
            // ImGui lets a value typed into a slider go past its ends, so 200% is brought back to
            // 1 here.
            settings.renderScale = std::clamp(dragPercent_ / 100, 0.25f, 1.f);
            changes.settings = true;
        }
    }
    ImGui::TextDisabled("F2 scene inspector, F3 frame time, F11 fullscreen, F12 screenshot");
    ImGui::End();
    return changes;
}

}  // namespace ht::frontend
