#pragma once
// Resources by path without extension under the content folder: text assets, sprites, audio clips.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ht {

// A picture: pixels in RGBA8, rows top to bottom. Sprites made in code have a name but no file.
struct Sprite {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Bumped when the pixels change, so a renderer knows to upload them again.
    int version = 0;

    static std::shared_ptr<Sprite> Solid(std::string name, int w, int h, std::uint8_t r, std::uint8_t g,
                                         std::uint8_t b, std::uint8_t a = 255);
};

struct AudioClip {
    std::string name;
    std::filesystem::path file;  // empty for a clip made in code
    double length = 0;           // seconds
};

class Resources {
  public:
    explicit Resources(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // True when a resource of that path exists with any of the known extensions.
    bool Exists(const std::string& path) const;
    std::optional<std::string> LoadText(const std::string& path) const;
    // Cached; null (and one log line) when missing or unreadable.
    std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    // The file behind a resource path, if any.
    std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                 const std::vector<std::string>& exts) const;

    // Registers an in-memory sprite under a path (generated pictures, tests).
    void AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite);

  private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace ht
