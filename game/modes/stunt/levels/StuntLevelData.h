#pragma once
// A stunt level as its data file describes it (content/levels/stunt/level_NN.json, format in README.md next
// to this file): the track as an ordered list of pieces, the coins along it, camera zones, scenery and the
// look. Loading checks every field and throws LevelFileError naming the file and the field; a level that
// loads has a track that can be built and driven. The centre line (TrackLayout) is worked out on load,
// geometry only when the level is built (StuntTrackBuilder.h).

#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A level file that cannot be used. what() reads "level_07.json: pieces[12].radius: must be at least 8".
class LevelFileError : public std::runtime_error {
  public:
    LevelFileError(std::string file, std::string field, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

  private:
    std::string file_;
    std::string field_;
};

enum class PieceType {
    Straight,
    CurveLeft,
    CurveRight,
    RampUp,
    RampDown,
    Jump,
    Bridge,
    BankedLeft,
    BankedRight
};

// The name used in level files ("straight", "curve_left", ...).
const char* PieceTypeName(PieceType type);

struct TrackPiece {
    PieceType type = PieceType::Straight;
    float length = 0;  // straight, ramp, bridge: metres along the ground
    float radius = 0;  // curves and banked turns: metres to the centre line
    float angle = 0;   // curves and banked turns: degrees turned
    float height = 0;  // ramps: metres climbed (ramp_up) or dropped (ramp_down)
    float bank = 0;    // banked turns: degrees the road leans into the turn
    float width = 10;  // metres, kerb to kerb
    bool rails = true;
    bool pillars = true;  // support pillars under this piece
    // Jumps: a kicker that rises rampHeight over rampLength, an open gap, then a landing ramp whose top is
    // gapDrop below the lip and which goes down landingDrop over landingLength.
    float rampLength = 0, rampHeight = 0, gap = 0, gapDrop = 0, landingLength = 0, landingDrop = 0;

    // Metres along the ground from the start of the piece to its end.
    float Run() const;
};

struct LevelCoin {
    int number = 0;    // 1, 2, 3 ... in driving order; also the index of its respawn point
    int piece = 0;     // index into pieces
    float at = 0.5f;   // 0..1 along the piece
    float offset = 0;  // metres to the right of the centre line (negative: left)
};

struct CameraZone {
    int piece = 0;
    float at = 0;
    std::optional<float> distance;  // the driving camera's distance behind the car
    std::optional<float> height;    // and its height
};

enum class DecorationType { Island, Cloud, Pillar };

struct Decoration {
    DecorationType type = DecorationType::Island;
    int piece = 0;
    float at = 0.5f;
    float side = 40;     // metres to the right of the centre line (negative: left)
    float height = -20;  // metres above the road there (negative: below)
    float size = 12;     // metres: island radius, cloud extent, pillar thickness
};

// Scenery the builder scatters around the track, away from the road, in addition to `decorations`.
struct Scatter {
    int islands = 0;
    int clouds = 0;
    int pillars = 0;
    unsigned seed = 1;
};

// Colours of one look; a theme gives them all, a level may override the sky.
struct LevelPalette {
    ht::Color sky, fog, road, roadLine, kerbA, kerbB, rail, slab, pillar, grass, rock, cloud, coin;
};

struct StuntLevelData;

// One point of the centre line.
struct TrackSample {
    ht::Vec3 position{0.f};  // on the road surface (for a gap: on the straight line from lip to landing)
    ht::Vec3 forward{0, 0, 1};
    ht::Vec3 right{1, 0, 0};  // across the road, tilted with the bank
    ht::Vec3 up{0, 1, 0};
    float distance = 0;  // metres along the ground from the start
    float width = 10;
    float depth = 0.8f;  // how far the solid road reaches below the surface
    int piece = 0;       // the piece it belongs to; pieces.size() for the run-out after the finish
    float t = 0;         // 0..1 along that piece
    bool solid = true;   // false over the open gap of a jump
    bool lip = false;    // the lip of a jump: open air from here to the landing
    bool rails = true;

    ht::Quat rotation() const;
};

// A jump as the driver sees it: where the lip and the landing are and how fast to take it.
struct JumpInfo {
    int piece = 0;
    float lipDistance = 0;      // distance along the track of the kicker's lip
    float landingDistance = 0;  // distance of the landing ramp's top edge
    float lipAngle = 0;         // degrees
    float minSpeed = 0;         // m/s at the lip to clear the gap
    float maxSpeed = 0;         // m/s at the lip to still come down on the landing ramp
};

class TrackLayout {
  public:
    // Works out the centre line of the level's pieces, plus the run-out after the finish.
    static TrackLayout Compute(const StuntLevelData& level);

    const std::vector<TrackSample>& samples() const { return samples_; }
    const std::vector<JumpInfo>& jumps() const { return jumps_; }
    // Distance along the track where piece i starts; index pieces.size() is the finish line.
    float PieceStart(int piece) const { return pieceStart_.at(static_cast<std::size_t>(piece)); }
    float finishDistance() const { return pieceStart_.back(); }
    float totalLength() const { return samples_.empty() ? 0.f : samples_.back().distance; }
    // The centre line at a distance along the track, between samples.
    TrackSample AtDistance(float distance) const;
    TrackSample AtPiece(int piece, float t) const;
    // The first and one past the last sample of a piece (the run-out is piece pieces.size()).
    std::pair<std::size_t, std::size_t> PieceSamples(int piece) const;

  private:
    std::vector<TrackSample> samples_;
    std::vector<float> pieceStart_;
    std::vector<std::size_t> pieceFirst_;
    std::vector<JumpInfo> jumps_;
};

struct StuntLevelData {
    std::string file;  // the file name, for messages
    std::string name;
    float timeLimit = 0;  // seconds; 0 when the level is untimed
    std::string theme = "day";
    LevelPalette palette;
    float startHeight = 60;  // metres above the world origin
    float startHeading = 0;  // degrees, 0 drives towards +z
    float defaultWidth = 10;
    bool defaultRails = true;
    std::vector<TrackPiece> pieces;
    std::vector<LevelCoin> coins;
    std::vector<CameraZone> cameraZones;
    std::vector<Decoration> decorations;
    Scatter scatter;

    TrackLayout layout;

    // The respawn point a coin stands for: on the road at the coin, facing along the track.
    TrackSample CoinSample(const LevelCoin& coin) const;
};

// Run-out of plain road after the finish line, so that a car that crosses it has room to stop.
constexpr float kRunOutLength = 60;

// Reads and checks one level file. `levelNumber` (from the file name when -1) decides whether the level may
// be untimed: only levels 1 to 3 (and the placeholder record 0) may say "time_limit": "unlimited".
StuntLevelData LoadStuntLevel(const std::filesystem::path& file, int levelNumber = -1);
StuntLevelData ParseStuntLevel(std::string_view json, const std::string& fileName, int levelNumber = -1);

// The folder of the shipped level files.
std::filesystem::path StuntLevelFolder();
// level_00.json .. level_<count-1>.json from `folder`, index = level number.
std::vector<std::shared_ptr<const StuntLevelData>> LoadStuntLevels(const std::filesystem::path& folder,
                                                                   int count = 16);

}  // namespace game
