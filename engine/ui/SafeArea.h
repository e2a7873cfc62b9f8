#pragma once
// What covers the edges of the screen above every canvas (an advert banner along the bottom), and a
// rectangle that keeps clear of it. Strips are in canvas units of the 1280x720 reference, so one figure
// holds at every window size: canvases of that reference scale alike, whatever the window's shape.
//
//   ScreenInsets::Of(world).Reserve("banner", ScreenInsets::Edge::Bottom, 90);   // the banner is shown
//   ScreenInsets::Of(world).Release("banner");                                   // and hidden again
//   safeRoot.AddComponent<SafeArea>();   // the HUD and the panels go under it: nothing is under the banner

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <map>
#include <string>

namespace ht {

struct ScreenInsets : World::System {
    enum class Edge { Bottom, Top };
    // Overlapping strips on one edge: the tallest counts.
    void Reserve(const std::string& who, Edge edge, float height);
    void Release(const std::string& who);
    float bottom() const { return Height(Edge::Bottom); }
    float top() const { return Height(Edge::Top); }

    // The world's insets, created on first use.
    static ScreenInsets& Of(World& world) {
        if (auto* s = world.GetSystem<ScreenInsets>()) return *s;
        return world.AddSystem<ScreenInsets>();
    }

  private:
    float Height(Edge e) const;
    std::map<std::string, std::pair<Edge, float>, std::less<>> strips_;
};

// Stretches its RectTransform over its parent less the reserved strips, every frame before layout.
class SafeArea : public Component {
    HT_COMPONENT(SafeArea)
  public:
    static void Describe(TypeBuilder<SafeArea>&) {}

  protected:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
};

}  // namespace ht
