#pragma once
// Who leads the race: every car's progress along the course's middle line, the order they crossed the
// finish in and their times. Drives the HUD's "2/5" and the result screens' table.

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace game {

class RaceStandings {
  public:
    struct Entry {
        ht::GameObject* car = nullptr;
        std::string name;
        bool player = false;
        float progress = 0;      // metres along the line
        double finishTime = -1;  // race seconds at the line, -1 while racing
        std::size_t cursor = 0;  // nearest line point
    };

    // The line the cars are measured along, start to finish and beyond.
    void SetLine(std::vector<ht::Vec3> points);
    void Add(ht::GameObject* car, std::string name, bool player);
    // Measures every car still racing.
    void Update();
    // A car crossed the line `raceTime` seconds after the start (only its first crossing counts).
    void Finished(ht::GameObject* car, double raceTime);

    // 1 for the leader: finished cars by their order, then the others by progress.
    int PlayerPosition() const;
    int Count() const { return static_cast<int>(entries_.size()); }
    std::vector<const Entry*> Order() const;
    const Entry* PlayerEntry() const;
    // "1. YOU  1:02.35" per line, in order; cars still racing show "--".
    std::string Table() const;
    // Race seconds as "m:ss.cc".
    static std::string FormatTime(double seconds);

  private:
    void Measure(Entry& e) const;
    std::vector<ht::Vec3> line_;
    std::vector<float> along_;
    std::vector<Entry> entries_;
    std::vector<ht::GameObject*> finishers_;
};

}  // namespace game
