// Writes the opponent name list NameCar.txt: invented player tags, comma separated, in one line with no
// spaces and no trailing separator (the game splits the whole text at every comma and trims nothing). The
// tags are built from small word lists in a handful of styles, drawn by a fixed-seed generator so the file
// comes out the same on every run.
//
// usage: gen_names OUT_FILE [COUNT]

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Adjectives and nouns were picked so that no pairing names a real person, a character or a product.
const std::vector<std::string> kAdjectives = {
    "Nitro",  "Turbo",    "Drift",  "Rapid",  "Swift",  "Blaze",  "Storm", "Silent", "Lucky", "Crazy",
    "Wild",   "Iron",     "Neon",   "Pixel",  "Cosmic", "Frost",  "Solar", "Lunar",  "Hyper", "Mega",
    "Ultra",  "Atomic",   "Rusty",  "Dusty",  "Sly",    "Rocket", "Jet",   "Dash",   "Zippy", "Crimson",
    "Azure",  "Golden",   "Amber",  "Grumpy", "Happy",  "Sleepy", "Salty", "Spicy",  "Chill", "Bouncy",
    "Fuzzy",  "Tiny",     "Lazy",   "Brave",  "Sneaky", "Dizzy",  "Jolly", "Mighty", "Quick", "Steel",
    "Chrome", "Electric", "Copper", "Velvet", "Polar",  "Sunny",  "Misty", "Wobbly", "Noisy", "Feral",
    "Glitch", "Retro",    "Funky",  "Zesty",  "Gravel", "Dune",
};

const std::vector<std::string> kNouns = {
    "Fox",      "Wolf",    "Tiger",    "Hawk",   "Racer",   "Drifter",  "Bandit", "Ghost",   "Ninja",
    "Pilot",    "Comet",   "Panda",    "Otter",  "Badger",  "Shark",    "Raven",  "Lynx",    "Dragon",
    "Goat",     "Moose",   "Yeti",     "Gecko",  "Piston",  "Gear",     "Wrench", "Bolt",    "Spark",
    "Rush",     "Boost",   "Skid",     "Crash",  "Smash",   "Bumper",   "Wheel",  "Muffler", "Llama",
    "Kiwi",     "Mango",   "Noodle",   "Taco",   "Pickle",  "Waffle",   "Toast",  "Muffin",  "Pretzel",
    "Walrus",   "Penguin", "Koala",    "Ferret", "Mole",    "Turtle",   "Squid",  "Parrot",  "Donut",
    "Nacho",    "Biscuit", "Tornado",  "Meteor", "Cyclone", "Blizzard", "Axle",   "Clutch",  "Brake",
    "Throttle", "Exhaust", "Sprocket", "Gasket", "Dynamo",  "Hamster",  "Beaver",
};

const std::vector<std::string> kFirstNames = {
    "tom",  "sam",  "kai",  "leo",  "mia",  "zoe",  "eva",  "ana",  "ivy",  "jay",  "rex",  "ned",
    "ola",  "nils", "pia",  "ravi", "yuki", "omar", "ines", "finn", "aiko", "emil", "lena", "tara",
    "hugo", "otto", "ada",  "noor", "juno", "mika", "sven", "iris", "dara", "teo",  "lia",  "ari",
    "bo",   "milo", "nora", "ezra", "luz",  "ayla", "kofi", "ren",  "sol",  "vera", "zane", "elif",
};

const std::vector<std::string> kTitles = {"Mr", "Miss", "Captain", "Doc", "Sir", "Lady", "Agent", "Chief"};
const std::vector<std::string> kSuffixes = {"King", "Queen", "Boss", "Pro", "GG",
                                            "Ace",  "Jr",    "Max",  "TV",  "HD"};
// Plain numbers only; none with a second meaning.
const std::vector<std::string> kNumbers = {"7",   "9",   "11",  "12",   "21",   "23", "24",
                                           "42",  "5",   "64",  "77",   "99",   "01", "03",
                                           "101", "360", "500", "2000", "3000", "404"};

// A fixed linear congruential generator, so the output does not depend on the standard library.
struct Lcg {
    std::uint64_t s;
    std::uint32_t Next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(s >> 33);
    }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[Next() % v.size()];
    }
    bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }
};

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Leet(std::string s) {
    for (char& c : s) {
        if (c == 'o' || c == 'O')
            c = '0';
        else if (c == 'e' || c == 'E')
            c = '3';
        else if (c == 'i' || c == 'I')
            c = '1';
    }
    return s;
}

std::string Make(Lcg& r) {
    const std::string adj = r.Pick(kAdjectives), noun = r.Pick(kNouns);
    switch (r.Next() % 12) {
        case 0:
        case 1:
            return adj + noun;
        case 2:
            return adj + noun + r.Pick(kNumbers);
        case 3:
            return "xX_" + (r.Chance(50) ? noun : adj) + "_Xx";
        case 4:
            return Lower(adj) + "_" + r.Pick(kFirstNames);
        case 5:
            return r.Pick(kFirstNames) + "_" + Lower(noun);
        case 6:
            return noun + r.Pick(kSuffixes);
        case 7:
            return r.Pick(kTitles) + noun;
        case 8:
            return Leet(adj + noun);
        case 9:
            return r.Pick(kFirstNames) + r.Pick(kNumbers);
        case 10:
            return Upper(noun) + "_" + r.Pick(kNumbers);
        default:
            return Lower(adj) + Lower(noun) + (r.Chance(50) ? r.Pick(kNumbers) : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT_FILE [COUNT]\n", argv[0]);
        return 2;
    }
    const std::size_t count = argc == 3 ? std::stoul(argv[2]) : 240;
    Lcg r{20240611};
    std::vector<std::string> names;
    std::set<std::string> seen;  // case-insensitive, so no two opponents look alike
    while (names.size() < count) {
        std::string n = Make(r);
        std::string key = Lower(n);
        if (n.size() > 14 || seen.count(key)) continue;
        seen.insert(key);
        names.push_back(n);
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (std::size_t i = 0; i < names.size(); ++i)
        out << (i ? "," : "") << names[i];
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %zu names to %s\n", names.size(), argv[1]);
    return 0;
}
