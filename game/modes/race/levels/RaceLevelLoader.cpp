// Reading and checking race level files: the stunt track format with the race's own fields.

#include "game/Content.h"
#include "game/modes/race/levels/RaceLevelData.h"
#include "game/modes/stunt/levels/LevelFileReader.h"

#include <fstream>
#include <sstream>

namespace game {

// The stunt parser reads the course, and the extra hook adds the race's own rules and fields. The
// hook writes ground and opponents straight into race, which it holds by reference, but takes the
// course from its argument, because race.track stays empty until ParseTrackLevel returns.
RaceLevelData ParseRaceLevel(std::string_view text, const std::string& fileName) {
    RaceLevelData race;
    levelfile::TrackRules rules;
    rules.untimedEarlyLevels = false;
    rules.firstStraight = kRaceFirstStraight;
    rules.what = "a race level";
    rules.extra = [&race](const levelfile::Reader& r, levelfile::Reader::Object& top, StuntLevelData& level) {
        // The index goes into the field name, so a jump as the third piece is reported as
        // pieces[2].type.
        for (std::size_t i = 0; i < level.pieces.size(); ++i)
            if (level.pieces[i].type == PieceType::Jump)
                r.Fail(fmt::format("pieces[{}].type", i), "a race course has no jumps");
        race.ground = top.Bool("ground", false);
        const levelfile::json& list = r.List(&top.Need("opponents"), "opponents");
        // Both limits are included: 2 and 5 opponents pass, 1 and 6 fail.
        if (list.size() < static_cast<std::size_t>(kMinOpponents) ||
            list.size() > static_cast<std::size_t>(kMaxOpponents))
            r.Fail("opponents", fmt::format("a race has {} to {} opponents, this one has {}", kMinOpponents,
                                            kMaxOpponents, list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            levelfile::Reader::Object o(r, list[i], fmt::format("opponents[{}]", i));
            RaceOpponent op;
            // The car is given no default, unlike line (0) and skill (0.5).
            op.car = o.Integer("car", std::nullopt, 0, 17);
            op.line = o.Number("line", 0.f, -1, 1);
            op.skill = o.Number("skill", 0.5f, 0, 1);
            o.Done("an opponent");
            race.opponents.push_back(op);
        }
    };
    race.track = levelfile::ParseTrackLevel(text, fileName, -1, rules);
    return race;
}

RaceLevelData LoadRaceLevel(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    // Binary mode hands over the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LevelFileError(name, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRaceLevel(text.str(), name);
}

std::filesystem::path RaceLevelFolder() {
    return ContentDir() / "levels" / "race";
}

}  // namespace game
