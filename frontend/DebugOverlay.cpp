/*
 * Shows frame timings and the scene's objects in two ImGui windows. Record adds each frame to a
 * ring of the last samples and to running sums; Draw turns the sums into averages about twice a
 * second, clears them and repeats the same averages until the next refresh. The inspector draws
 * the object tree, remembers the id of the object clicked and lists that object's fields, read
 * afresh on each call.
 */
#include "frontend/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>

namespace ht::frontend {

void FrameTimeOverlay::Record(float drawMs, float intervalMs, double cpuMs) {
    // Both rings share one slot index, which goes from 119 back to 0; count_ stops at 120 when
    // they are full.
    history_[static_cast<size_t>(next_)] = intervalMs;
    drawMs_[static_cast<size_t>(next_)] = drawMs;
    next_ = (next_ + 1) % static_cast<int>(history_.size());
    count_ = std::min(count_ + 1, static_cast<int>(history_.size()));
    sumInterval_ += intervalMs;
    sumDraw_ += drawMs;
    sumCpu_ += cpuMs;
    worst_ = std::max(worst_, static_cast<double>(intervalMs));
    ++frames_;
}

// Until the ring is full its filled slots are the first count_ ones, and afterwards all of them,
// so the sum needs no regard for next_. With nothing recorded the answer is 0.
float FrameTimeOverlay::AverageMs() const {
    if (count_ == 0) return 0;
    float sum = 0;
    for (int i = 0; i < count_; ++i)
        sum += drawMs_[static_cast<size_t>(i)];
    return sum / static_cast<float>(count_);
}

void FrameTimeOverlay::Draw(const FrameFigures& f, double now) {
    // shownAt_ starts at -1, so the first call refreshes at once.
    if (shownAt_ < 0 || now - shownAt_ >= 0.5) {
        // At least 1, so that a refresh with no frame recorded divides by one and shows zeros.
        const double n = std::max(frames_, 1);
        shownInterval_ = static_cast<float>(sumInterval_ / n);
        // Taken from the mean interval: frames of 10 and 30 ms average 20 ms, which is 50 fps.
        shownFps_ = shownInterval_ > 0 ? 1000.f / shownInterval_ : 0.f;
        shownDraw_ = static_cast<float>(sumDraw_ / n);
        shownCpu_ = static_cast<float>(sumCpu_ / n);
        shownWorst_ = static_cast<float>(worst_);
        shownHistory_ = history_;
        sumInterval_ = sumDraw_ = sumCpu_ = worst_ = 0;
        frames_ = 0;
        shownAt_ = now;
    }
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.55f);
    // NoInputs lets the mouse reach whatever lies under the readout.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Frame time", nullptr, flags)) {
        ImGui::Text("%.0f fps, %.2f ms a frame, worst %.1f ms", shownFps_, shownInterval_, shownWorst_);
        ImGui::Text("work %.2f ms, CPU %.2f ms a frame (all threads)", shownDraw_, shownCpu_);
        ImGui::TextUnformatted(f.pacing.c_str());
        ImGui::PlotLines("##ms", shownHistory_.data(), static_cast<int>(shownHistory_.size()), next_, nullptr,
                         0, 40, ImVec2(240, 40));
        ImGui::Text("draws %d (+%d shadow), %lld triangles", f.drawCalls, f.shadowDrawCalls, f.triangles);
        ImGui::Text("voices %d, gamepads %d", f.voices, f.controllers);
        ImGui::TextUnformatted(f.renderer.c_str());
    }
    ImGui::End();
}

void SceneInspector::DrawNode(GameObject& obj) {
    if (obj.destroyed()) return;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (obj.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (obj.instanceId() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    const bool active = obj.activeInHierarchy();
    if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The instance id identifies the node, so objects with the same name stay apart and a node
    // stays open when its label changes.
    bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(obj.instanceId())),
                                  flags, "%s %s", obj.activeSelf() ? "[x]" : "[ ]", obj.name.c_str());
    if (!active) ImGui::PopStyleColor();
    // Must come before the children are drawn, since it asks about the last item. A click on the
    // arrow opens the node without selecting it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = obj.instanceId();
    if (open) {
        for (Transform* child : obj.transform().children())
            DrawNode(child->gameObject());
        ImGui::TreePop();
    }
}

void SceneInspector::Draw(World& world, bool* open) {
    ImGui::SetNextWindowSize(ImVec2(620, 460), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(40, 60), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Scene", open)) {
        // ImGui wants End even when Begin reports the window collapsed.
        ImGui::End();
        return;
    }
    ImGui::Text("scene '%s'  frame %lld  time %.2f s  scale %.2f", world.activeSceneName().c_str(),
                world.time().frameCount, world.time().time, world.time().timeScale);
    ImGui::BeginChild("tree", ImVec2(ImGui::GetContentRegionAvail().x * 0.45f, 0), true);
    for (GameObject* root : world.Roots())
        DrawNode(*root);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("fields", ImVec2(0, 0), true);
    GameObject* sel = nullptr;
    // Looked up by id on each call instead of keeping a pointer, which could outlive its object.
    // If no object has the id, the hint is shown.
    world.ForEachObject([&](GameObject& o) {
        if (!sel && o.instanceId() == selected_) sel = &o;
    });
    if (sel) {
        ImGui::Text("%s  (tag %s, layer %d)%s", sel->name.c_str(), sel->tag.c_str(), sel->layer,
                    sel->activeInHierarchy() ? "" : "  inactive");
        const Transform& t = sel->transform();
        Vec3 e = t.localEulerAngles();
        ImGui::Text("position %.2f %.2f %.2f", t.localPosition.x, t.localPosition.y, t.localPosition.z);
        ImGui::Text("rotation %.1f %.1f %.1f", e.x, e.y, e.z);
        ImGui::Text("scale    %.2f %.2f %.2f", t.localScale.x, t.localScale.y, t.localScale.z);
        for (const auto& c : sel->components()) {
            ImGui::Separator();
            ImGui::Text("%s%s", c->Type().Name().c_str(), c->enabled() ? "" : "  (disabled)");
            for (const FieldInfo& f : c->Type().Fields()) {
                // A field without a getter is listed with a question mark for its value.
                std::string value = f.get ? ValueToString(f.get(*c)) : std::string("?");
                ImGui::BulletText("%s: %s", f.name.c_str(), value.c_str());
            }
        }
    } else {
        ImGui::TextDisabled("Select an object");
    }
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace ht::frontend
