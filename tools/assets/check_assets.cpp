// Checks the generated assets against what the game expects of them: every flag code of the language table,
// picture sizes, the name list's format, and sound lengths and levels. Prints one line per problem and
// exits non-zero if there was any.
//
// usage: check_assets RESOURCES_DIR

#include "synth.h"

#include <stb/stb_image.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Walks a resources folder and holds its pictures, name list and sounds to fixed limits. The Check
// functions pass each problem to Fail, which prints it and raises this counter; a failed check
// does not stop the run, so problems in several files show up together. Sounds go through ReadWav
// or ReadOgg first, which reduce either format to a Wave that CheckSound can judge. At the end
// main turns the counter into the summary and the exit code.
int failures = 0;

// Returns void so that the checks can leave early with "return Fail(...)".
void Fail(const std::string& what) {
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
}

void CheckPicture(const fs::path& file, int w, int h) {
    int x = 0, y = 0, ch = 0;
    // Reads the header only, without decoding pixels. The channel count is the file's own, so a
    // picture without alpha reports 3 and is refused.
    if (!stbi_info(file.string().c_str(), &x, &y, &ch))
        return Fail(file.string() + ": missing or not a picture");
    if (x != w || y != h || ch != 4)
        Fail(file.string() + ": " + std::to_string(x) + "x" + std::to_string(y) + " with " +
             std::to_string(ch) + " channels, want " + std::to_string(w) + "x" + std::to_string(h) + " RGBA");
}

void CheckNames(const fs::path& file) {
    // Binary mode keeps line endings as they are, so a newline at the end of the file becomes part
    // of the last name and is reported.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file.string() + ": missing");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // The game splits at every comma and trims nothing, so any stray character ends up in a name.
    std::vector<std::string> names;
    std::string cur;
    for (char c : text) {
        if (c == ',') {
            names.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last name has no comma after it. "a,b," therefore yields a, b and an empty name, and an
    // empty file yields one empty name.
    names.push_back(cur);
    if (names.size() < 200) Fail(file.string() + ": only " + std::to_string(names.size()) + " names");
    for (const std::string& n : names) {
        if (n.empty()) Fail(file.string() + ": an empty name (two commas together, or one at an end)");
        if (n.size() > 14) Fail(file.string() + ": name longer than 14 characters: " + n);
        // Plain char may be signed, so bytes from 0x80 up are cast before comparing. The break
        // limits this report to one per name.
        for (char c : n)
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
                Fail(file.string() + ": space, control or non-ASCII character in '" + n + "'");
                break;
            }
    }
}

struct Wave {
    double seconds = 0, peakDb = -200;
};

bool ReadWav(const fs::path& file, Wave& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Assembles little-endian bytes. The top byte is widened to unsigned first, so a set high bit
    // does not land in an int's sign. Neither helper checks bounds; the size test below must come
    // before their first use.
    auto u32 = [&](std::size_t o) {
        return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | std::uint32_t(d[o + 3]) << 24;
    };
    auto u16 = [&](std::size_t o) { return static_cast<unsigned>(d[o] | d[o + 1] << 8); };
    // A missing file leaves the buffer empty and ends here too. The fixed offsets that follow rely
    // on the plain 44-byte header with the samples directly behind it.
    if (d.size() < 44 || std::string(d.begin(), d.begin() + 4) != "RIFF") return false;
    if (u16(20) != 1 || u16(22) != 1 || u16(34) != 16) return false;  // PCM, mono, 16-bit
    unsigned rate = u32(24);
    if (rate != 22050 && rate != 44100) return false;
    // The size the header claims is capped by the bytes really present, which keeps the loop
    // inside the buffer. Halving turns bytes into 16-bit samples.
    std::size_t n = std::min<std::size_t>(u32(40), d.size() - 44) / 2;
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast restores the sign: 0xFFFF becomes -1. Held as an int, even -32768 has a valid
        // absolute value.
        int v = static_cast<std::int16_t>(u16(44 + 2 * i));
        peak = std::max(peak, std::abs(v));
    }
    out.seconds = static_cast<double>(n) / rate;
    out.peakDb = synth::GainToDb(peak / 32768.0);
    return true;
}

bool ReadOgg(const fs::path& file, Wave& out) {
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) return false;
    // Here -1 asks for the length of the whole stream.
    out.seconds = ov_time_total(&vf, -1);
    float** pcm = nullptr;
    int section = 0;
    double peak = 0;
    long got;
    // Each call returns the number of samples per channel, 0 at the end and a negative value on an
    // error; both end the loop. The library owns the pcm buffers, indexed by channel first.
    while ((got = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (int c = 0; c < ov_info(&vf, -1)->channels; ++c)
            for (long i = 0; i < got; ++i)
                peak = std::max(peak, static_cast<double>(std::abs(pcm[c][i])));
    ov_clear(&vf);
    out.peakDb = synth::GainToDb(peak);
    return true;
}

void CheckSound(const fs::path& file, double minSec, double maxSec) {
    Wave w;
    bool ok = file.extension() == ".ogg" ? ReadOgg(file, w) : ReadWav(file, w);
    if (!ok) return Fail(file.string() + ": missing or not 16-bit mono PCM / Ogg Vorbis");
    if (w.seconds < minSec || w.seconds > maxSec)
        Fail(file.string() + ": " + std::to_string(w.seconds) + " s, want " + std::to_string(minSec) + ".." +
             std::to_string(maxSec));
    // Both limits are inclusive: a peak of exactly -1 or -30 dB passes.
    if (w.peakDb > -1.0) Fail(file.string() + ": peaks at " + std::to_string(w.peakDb) + " dBFS (over -1)");
    if (w.peakDb < -30) Fail(file.string() + ": nearly silent");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        // Wrong usage exits with 2, so a caller can tell it from failed checks, which exit with 1.
        return 2;
    }
    const fs::path root = argv[1];
    // Every code the game's language table can produce, including the two that are not country codes.
    for (const char* code : {"za", "sa", "us", "by", "bj", "es", "cn", "hk", "dk", "be", "ee", "fu", "fi",
                             "fr", "de", "il", "hu", "is", "id", "it", "jp", "kr", "lv", "lt", "no", "pl",
                             "pt", "ro", "ru", "sp", "sk", "si", "se", "th", "tr", "ua", "vn"})
        CheckPicture(root / "Flags" / (std::string(code) + "_64.png"), 64, 64);
    // The count and the size have to agree with gen_car_images, which writes Car_0.png to
    // Car_17.png at 128x64.
    for (int i = 0; i < 18; ++i)
        CheckPicture(root / "ImageCar" / ("Car_" + std::to_string(i) + ".png"), 128, 64);
    CheckNames(root / "NameCar.txt");
    const fs::path snd = root / "Sounds";
    CheckSound(snd / "engine_loop.wav", 0.9, 1.1);
    CheckSound(snd / "coin.wav", 0.2, 0.4);
    CheckSound(snd / "button_click.wav", 0.05, 0.1);
    CheckSound(snd / "button_back.wav", 0.08, 0.15);
    CheckSound(snd / "crash.wav", 0.5, 0.7);
    CheckSound(snd / "countdown_beep.wav", 0.15, 0.25);
    CheckSound(snd / "countdown_go.wav", 0.4, 0.6);
    CheckSound(snd / "life_lost.wav", 0.4, 0.6);
    CheckSound(snd / "level_complete.wav", 1.3, 1.7);
    CheckSound(snd / "rocket.wav", 0.7, 0.9);
    CheckSound(snd / "explosion.wav", 0.9, 1.1);
    CheckSound(snd / "time_warning.wav", 0.3, 0.5);
    for (const char* m : {"music_bg_0", "music_bg_1", "music_bg_2", "music_bg_3", "music_menu_0"})
        CheckSound(snd / (std::string(m) + ".ogg"), 30, 45);
    std::uintmax_t total = 0;
    // Adds up every regular file at any depth, including those no check above looks at.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) total += e.file_size();
    // The limit is 8388608 bytes, and exactly that much still passes. This has to run before the
    // summary, which reads the failure counter.
    if (total > 8u * 1024 * 1024) Fail("assets total " + std::to_string(total) + " bytes, over 8 MiB");
    std::printf("%s: %s, %.1f MiB in all\n", root.string().c_str(), failures ? "problems found" : "all good",
                total / 1048576.0);
    return failures ? 1 : 0;
}
