/*
 * Ranks the cars by projecting each one onto the course's middle line and comparing the distance
 * covered. SetLine comes first, then Add for each car, then Update as the race runs. Finished
 * freezes a car's time and place in the finishing order. Order puts finishers ahead of the cars
 * still racing, and the player's position and the result table are both read from it.
 */
#include "game/modes/race/RaceStandings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void RaceStandings::SetLine(std::vector<ht::Vec3> points) {
    line_ = std::move(points);
    // Distance from the start to each point: gaps of 10 m and 15 m give 0, 10 and 25.
    along_.assign(line_.size(), 0.f);
    for (std::size_t i = 1; i < line_.size(); ++i)
        along_[i] = along_[i - 1] + glm::length(line_[i] - line_[i - 1]);
}

void RaceStandings::Add(ht::GameObject* car, std::string name, bool player) {
    Entry e;
    e.car = car;
    e.name = std::move(name);
    e.player = player;
    // Measured at once, so the order already follows the grid before the first Update.
    Measure(e);
    entries_.push_back(std::move(e));
}

void RaceStandings::Measure(Entry& e) const {
    if (line_.size() < 2 || !e.car || e.car->destroyed()) return;
    ht::Vec3 pos = e.car->transform().position();
    auto nearest = [&](std::size_t from, std::size_t to) {
        float best = 1e18f;
        std::size_t at = from;
        for (std::size_t i = from; i < to; ++i) {
            float d = glm::length(line_[i] - pos);
            if (d < best) {
                best = d;
                at = i;
            }
        }
        return std::pair{at, best};
    };
    // A short window round the last place; a car put back elsewhere (a respawn) is searched for everywhere.
    std::size_t from = e.cursor > 8 ? e.cursor - 8 : 0;
    auto [at, dist] = nearest(from, std::min(line_.size(), e.cursor + 24));
    if (dist > 25) std::tie(at, dist) = nearest(0, line_.size());
    e.cursor = at;
    // Between the nearest point and its neighbour along the line.
    std::size_t a = at > 0 ? at - 1 : 0, b = std::min(line_.size() - 1, at + 1);
    ht::Vec3 dir = line_[b] - line_[a];
    float len = glm::length(dir);
    // On a straight line with points 10 m apart, a car 4 m past point 3 is measured from point 2:
    // 20 + 14 = 34 m. Coinciding points give 0 instead of a division by zero.
    float s = len > 1e-3f ? glm::dot(pos - line_[a], dir / len) : 0.f;
    e.progress = along_[a] + std::clamp(s, 0.f, len);
}

void RaceStandings::Update() {
    for (auto& e : entries_)
        if (e.finishTime < 0) Measure(e);
}

void RaceStandings::Finished(ht::GameObject* car, double raceTime) {
    for (auto& e : entries_) {
        if (e.car != car || e.finishTime >= 0) continue;
        e.finishTime = raceTime;
        finishers_.push_back(car);
    }
}

std::vector<const RaceStandings::Entry*> RaceStandings::Order() const {
    // The pointers lead into entries_, so a later Add can invalidate them. Cars with equal
    // progress keep the order they were added in.
    std::vector<const Entry*> out;
    for (auto* car : finishers_)
        for (auto& e : entries_)
            if (e.car == car) out.push_back(&e);
    std::vector<const Entry*> racing;
    for (auto& e : entries_)
        if (e.finishTime < 0) racing.push_back(&e);
    std::stable_sort(racing.begin(), racing.end(),
                     [](const Entry* a, const Entry* b) { return a->progress > b->progress; });
    out.insert(out.end(), racing.begin(), racing.end());
    return out;
}

const RaceStandings::Entry* RaceStandings::PlayerEntry() const {
    for (auto& e : entries_)
        if (e.player) return &e;
    return nullptr;
}

int RaceStandings::PlayerPosition() const {
    auto order = Order();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->player) return static_cast<int>(i) + 1;
    return 0;
}

std::string RaceStandings::FormatTime(double seconds) {
    if (seconds < 0) return "--";
    // Rounding comes before splitting, so 59.999 s gives "1:00.00" and not "0:60.00".
    auto cents = static_cast<long long>(std::llround(seconds * 100));
    return fmt::format("{}:{:02}.{:02}", cents / 6000, cents / 100 % 60, cents % 100);
}

std::string RaceStandings::Table() const {
    std::string out;
    auto order = Order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!out.empty()) out += "\n";
        out += fmt::format("{}. {}  {}", i + 1, order[i]->name, FormatTime(order[i]->finishTime));
    }
    return out;
}

}  // namespace game
