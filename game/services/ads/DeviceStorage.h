#pragma once
// What the desktop device keeps for itself, apart from the game's profile: the schedule of local reminder
// notices and the analytics log. In files of the player's data folder, or in memory for a profile kept in
// memory. Nothing here is ever sent anywhere.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct Reminder {
    int id = 0;
    std::string title, content;
    int color = 0;
    double dueUnix = 0;  // when it is due, seconds since the epoch
    std::string colorTitle, colorDes, callBack, name;
};

class DeviceStorage {
  public:
    // Files "reminders.json" and "analytics.log" in the folder (created when first written).
    static std::shared_ptr<DeviceStorage> InFolder(std::filesystem::path folder);
    static std::shared_ptr<DeviceStorage> InMemory();

    const std::vector<Reminder>& reminders() const { return reminders_; }
    // Replaces a reminder with the same id.
    void Schedule(Reminder r);
    // False when nothing was scheduled under the id.
    bool Cancel(int id);
    // Removes and returns the reminders due at `nowUnix`, earliest first.
    std::vector<Reminder> TakeDue(double nowUnix);

    // One analytics event as a JSON object text, appended to the log.
    void LogAnalytics(const std::string& jsonLine);
    // The lines logged by this run (and, in memory, by every run on the same profile).
    const std::vector<std::string>& analytics() const { return analytics_; }

    const std::optional<std::filesystem::path>& folder() const { return folder_; }

  private:
    void Load();
    void Save() const;
    std::optional<std::filesystem::path> folder_;
    std::vector<Reminder> reminders_;
    std::vector<std::string> analytics_;
};

}  // namespace game
