// Which sizes the font atlas holds: a size texts keep asking for is baked, a size that only passes by is
// not, a screen coming in is baked once, a screen seen before bakes nothing again, and after a resize the
// old sizes go.

#include "frontend/Fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <vector>

namespace ht::frontend {
namespace {

bool Has(const std::vector<int>& sizes, int size) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

TEST(Fonts, BakesTheSizesTextsKeepAskingFor) {
    ImGui::CreateContext();
    {
        Fonts fonts;
        if (!fonts.Init(1)) GTEST_SKIP() << "no DejaVu fonts installed";
        int bakes = 0;
        // One UI frame: the texts ask for their sizes; a bake comes at the start of the next frame.
        auto frame = [&](float scale, const std::vector<float>& sizes) {
            if (fonts.BeginFrame(scale)) ++bakes;
            for (float px : sizes)
                fonts.Pick(px, false);
        };
        // A popup closing: a new size every frame, none worth baking.
        for (int i = 0; i < 20; ++i)
            frame(1, {30.f + static_cast<float>(i) * 1.5f});
        EXPECT_EQ(bakes, 0);

        // The pause panel: its sizes are asked for frame after frame, and baked once, exactly.
        for (int i = 0; i < 5; ++i)
            frame(1, {47, 55.9f});
        EXPECT_EQ(bakes, 1);
        EXPECT_TRUE(Has(fonts.bakedSizes(false), 47));
        EXPECT_TRUE(Has(fonts.bakedSizes(false), 56));
        EXPECT_EQ(fonts.Pick(55.9f, false)->FontSize, 56);

        // A screen coming in: its texts appear one frame after another, and their sizes are baked once.
        const int before = bakes;
        for (int i = 0; i < 4; ++i) {
            std::vector<float> sizes;
            for (int k = 0; k <= i; ++k)
                sizes.push_back(80.f + 6.f * static_cast<float>(k));
            frame(1, sizes);
        }
        for (int i = 0; i < 5; ++i)
            frame(1, {80, 86, 92, 98});
        EXPECT_EQ(bakes, before + 1);
        for (int px : {80, 86, 92, 98})
            EXPECT_TRUE(Has(fonts.bakedSizes(false), px)) << px;

        // Driving for a minute with other texts, then the pause panel again: nothing to bake for it.
        for (int i = 0; i < 3600; ++i)
            frame(1, {33});
        EXPECT_EQ(bakes, 3);  // the driving texts' size
        for (int i = 0; i < 5; ++i)
            frame(1, {47, 55.9f});
        EXPECT_EQ(bakes, 3);

        // A bigger window: the new size is baked, the old ones stay while still in use ...
        for (int i = 0; i < 5; ++i)
            frame(1.5f, {50});
        EXPECT_EQ(bakes, 4);
        EXPECT_TRUE(Has(fonts.bakedSizes(false), 50));
        EXPECT_TRUE(Has(fonts.bakedSizes(false), 56));
        // ... and go at a later bake, once unused for a while.
        for (int i = 0; i < 700; ++i)
            frame(1.5f, {50});
        for (int i = 0; i < 5; ++i)
            frame(1.5f, {50, 70});
        EXPECT_EQ(bakes, 5);
        std::vector<int> now = fonts.bakedSizes(false);
        EXPECT_TRUE(Has(now, 50));
        EXPECT_TRUE(Has(now, 70));
        EXPECT_FALSE(Has(now, 33));
        EXPECT_FALSE(Has(now, 56));
    }
    ImGui::DestroyContext();
}

TEST(Fonts, BakeInTheBackgroundWhileTheBakedSizesStandIn) {
    ImGui::CreateContext();
    {
        Fonts fonts;
        if (!fonts.Init(1)) GTEST_SKIP() << "no DejaVu fonts installed";
        auto frame = [&](float px) {
            const bool changed = fonts.BeginFrame(1, true);
            fonts.Pick(px, false);
            return changed;
        };
        // A panel's text asked for frame after frame: its bake starts on the third frame and, until it is
        // in, the nearest baked size serves.
        bool changed = false;
        for (int i = 0; i < 3; ++i)
            changed = frame(61) || changed;
        EXPECT_FALSE(changed);
        EXPECT_TRUE(fonts.baking());
        EXPECT_NE(fonts.Pick(61, false)->FontSize, 61);
        fonts.FinishBake();
        EXPECT_TRUE(frame(61));
        EXPECT_FALSE(fonts.baking());
        EXPECT_EQ(fonts.Pick(61, false)->FontSize, 61);
        EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
        EXPECT_TRUE(Has(fonts.bakedSizes(false), 61));

        // Another size's bake still under way when the fonts go is waited for (and ImGui gets its own atlas
        // back before its context goes).
        for (int i = 0; i < 3; ++i)
            frame(90);
        EXPECT_TRUE(fonts.baking());
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace ht::frontend
