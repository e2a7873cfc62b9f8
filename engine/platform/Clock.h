#pragma once
// Date and time, from the system or set by a test or script.

#include <string>

namespace ht {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
    double second = 0;
    int dayOfYear = 1;  // 1..366
    int dayOfWeek = 4;  // 0 = Sunday
    int utcOffsetMinutes = 0;

    // From seconds since the Unix epoch (UTC) and the zone's offset.
    static DateTime FromUnix(double unixSeconds, int utcOffsetMinutes = 0);
    double ToUnix() const;
    // "2026-12-30T08:59:00" (seconds with a fraction only when there is one); readable back by Parse.
    std::string ToIso() const;
    // Parses "YYYY-MM-DD[THH:MM[:SS[.fff]]]" as a local time with the given offset. False on bad text.
    static bool Parse(const std::string& text, int utcOffsetMinutes, DateTime& out);
    // Whole days between the calendar dates (other - this), ignoring the time of day.
    int DaysUntil(const DateTime& other) const;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double NowUnix() const = 0;
    virtual int LocalOffsetMinutes() const = 0;
    DateTime NowUtc() const { return DateTime::FromUnix(NowUnix(), 0); }
    DateTime NowLocal() const { return DateTime::FromUnix(NowUnix(), LocalOffsetMinutes()); }
};

class SystemClock final : public Clock {
  public:
    double NowUnix() const override;
    int LocalOffsetMinutes() const override;
};

// A clock that only moves when told: tests and scripts advance it with the frames they run.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double unixSeconds = 1798617600.0, int offsetMinutes = 0)
        : now_(unixSeconds), offset_(offsetMinutes) {}
    double NowUnix() const override { return now_; }
    int LocalOffsetMinutes() const override { return offset_; }
    void Set(double unixSeconds, int offsetMinutes) {
        now_ = unixSeconds;
        offset_ = offsetMinutes;
    }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_;
    int offset_;
};

}  // namespace ht
