// The level grids of the three modes: one numbered button per level file of the mode, five to a row.

#include "engine/platform/Log.h"
#include "game/Game.h"
#include "game/effects/Shining.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuBuild.h"

#include <fmt/format.h>

#include <regex>

namespace game::menu {

namespace pal = ui::palette;
using ui::Anchor;

// Gives 0 when the folder is missing or is not a directory, so a mode without content yields an
// empty grid. The whole file name must match with exactly two digits, so level_1.json and
// level_001.json are passed over, and level_00.json is dropped by the check for at least 1. The
// result is how many files match, not the highest number: level_01 and level_03 give 2.
int CountLevelFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    static const std::regex kName(R"(level_(\d\d)\.json)");
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::smatch match;
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, match, kName) && std::stoi(match[1]) >= 1)
            ++count;
    }
    return count;
}

namespace {

// What differs between the modes; everything else about the three panels is built by the same
// code.
struct GridDef {
    const char* panel;
    const char* title;
    const char* folder;
    const char* prefix;  // button names: prefix + level number
    ModeLevel mode;
    ht::Color color;
    const char* empty;
};

// The returned function makes one level button under the given parent each time it is called. It
// copies def, because the array that holds it is local to BuildLevelGrids, but keeps m by
// reference, so the manager must outlive the template.
LevelButtonTemplate MakeTemplate(MainMenuManager& m, const GridDef& def) {
    return [&m, def](ht::World& w, ht::GameObject& parent) -> LevelButton& {
        // The children already present give the next slot, so the parent must hold nothing but
        // level buttons. The seventh button finds 6 children: column 1, row 1, position (220,
        // -175), and a name ending in 7.
        int index = parent.transform().childCount();
        int col = index % 5, row = index / 5;
        std::string name = fmt::format("{}{}", def.prefix, index + 1);
        auto& b = ui::Button(w, name, parent, Anchor::At(0, 1), {70.f + col * 150.f, -55.f - row * 120.f},
                             {124, 96}, "", def.color);
        auto& lb = b.gameObject().AddComponent<LevelButton>();
        lb.modeLevel = def.mode;
        lb.txtLevel = &ui::Label(w, "txtLevel", b.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, "", 44);
        lb.txtLevel->bold = true;
        auto& lock = ui::Image(w, "imgLock", b.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                               {0.05f, 0.06f, 0.1f, 0.6f}, 28);
        // The lock covers the whole button, so it is kept from catching the pointer itself.
        lock.raycastTarget = false;
        // A padlock drawn from two shapes: the shackle behind the body.
        ui::Image(w, "Shackle", lock.gameObject(), Anchor::At(1, 1), {-24, -20}, {18, 22}, pal::TextMuted, 8)
            .raycastTarget = false;
        // Sits at the shackle's own position and is smaller, 8 by 14 on 18 by 22, so the shackle
        // shows as a loop around it.
        ui::Image(w, "Hole", lock.gameObject(), Anchor::At(1, 1), {-24, -20}, {8, 14},
                  {0.1f, 0.11f, 0.16f, 1}, 4)
            .raycastTarget = false;
        ui::Image(w, "Padlock", lock.gameObject(), Anchor::At(1, 1), {-24, -34}, {28, 20}, pal::TextMuted, 4)
            .raycastTarget = false;
        lb.imgLock = &lock.gameObject();
        auto& ad =
            ui::Image(w, "imgWatchAds", b.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, pal::Accent, 28);
        ad.raycastTarget = false;
        ui::Label(w, "Text", ad.gameObject(), Anchor::Center(), {0, 12}, {120, 40}, "\xE2\x96\xB6 AD", 30)
            .bold = true;
        ui::Label(w, "Hint", ad.gameObject(), Anchor::Center(), {0, -24}, {120, 30}, "OPEN", 20,
                  pal::TextLight);
        lb.imgWatchAds = &ad.gameObject();
        ad.gameObject().AddComponent<Shining>();
        b.AddListener([&m] { m.playButtonSound(); });
        // The reference to lb holds as long as the button does, since both are components of the
        // same object.
        b.AddListener([&lb] { lb.ClickLevel(); });
        b.boundOperation = "LevelButton.ClickLevel";
        return lb;
    };
}

}  // namespace

// Creates the panels, their grids and the templates, but no level buttons: the manager receives a
// parent, a template and a count for each mode.
void BuildLevelGrids(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    const std::filesystem::path levels = DefaultContentDir() / "levels";
    const GridDef grids[3] = {
        {"LevelSelectionPanel", "STUNT LEVELS", "stunt", "StuntLevel", ModeLevel::StuntMode, pal::Button,
         "No stunt levels are installed."},
        {"RaceLevelSelectionPanel",
         "RACES",
         "race",
         "RaceLevel",
         ModeLevel::RaceMode,
         {0.1f, 0.6f, 0.55f, 1},
         "No race levels are installed yet."},
        {"DerbyLevelSelectionPanel",
         "DERBY ARENAS",
         "derby",
         "DerbyLevel",
         ModeLevel::DerbyMode,
         {0.8f, 0.3f, 0.2f, 1},
         "No derby arenas are installed yet."},
    };
    for (const GridDef& def : grids) {
        auto& panel =
            ui::Image(w, def.panel, canvas, Anchor::Fill(), {0, 0}, {0, 0}, {0.03f, 0.05f, 0.1f, 0.78f})
                .gameObject();
        // Each panel starts hidden, with its contents built beneath it.
        panel.SetActive(false);
        ui::Label(w, "Title", panel, Anchor::At(0.5f, 1), {0, -130}, {800, 70}, def.title, 50, pal::Gold)
            .bold = true;
        int count = CountLevelFiles(levels / def.folder);
        // Rounds up to whole rows of five and keeps at least one: 0 files give 1 row, 5 give 1, 6
        // give 2.
        int rows = std::max(1, (count + 4) / 5);
        // Half the height is taken off the centre's position, so the top edge stays at -180
        // however many rows there are: two rows are 240 high, centred at -300.
        auto& grid =
            ui::Rect(w, "Grid", panel, Anchor::At(0.5f, 1), {0, -180.f - rows * 60.f}, {750, rows * 120.f});
        auto& empty = ui::Label(w, "EmptyMessage", panel, Anchor::Center(), {0, 0}, {900, 80}, def.empty, 34,
                                pal::TextMuted);
        empty.gameObject().SetActive(count == 0);
        if (count == 0)
            ht::Log::Warn("No level files in {}: the {} grid is empty", (levels / def.folder).string(),
                          def.folder);
        Action(
            w, m, "BackBTN", panel, Anchor::At(0, 1), {100, -130}, {150, 64}, "< BACK", pal::Panel,
            [&m] { m.Back(); }, "MainMenuManager.Back");
        auto make = MakeTemplate(m, def);
        // The manager has separate members for each mode, so a further mode needs a case here as
        // well as an entry in the array.
        switch (def.mode) {
            case ModeLevel::StuntMode:
                m.LevelSelectionPanel = &panel;
                m.levelStuntsParent = &grid;
                m.levelStuntsTemplate = make;
                m.countLevelStunts = count;
                break;
            case ModeLevel::RaceMode:
                m.RaceLevelSelectionPanel = &panel;
                m.levelRaceParent = &grid;
                m.levelRaceTemplate = make;
                m.countLevelRace = count;
                break;
            case ModeLevel::DerbyMode:
                m.DerbyLevelSelectionPanel = &panel;
                m.levelDerbyParent = &grid;
                m.levelDerbyTemplate = make;
                m.countLevelDerby = count;
                break;
        }
    }
}

}  // namespace game::menu
