/*
 * Converts between Unix seconds and calendar fields, reads and writes ISO-style text, and asks the
 * operating system for the time and zone offset. Dates pass through a day count relative to
 * 1970-01-01: FromUnix splits seconds into that count and a time of day, while ToUnix and
 * DaysUntil turn calendar fields back into it. Parse checks its fields, then sends them through
 * ToUnix and FromUnix.
 */
#include "engine/platform/Clock.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ht {
namespace {

// Days since 1970-01-01 for a proleptic Gregorian date, and back.
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // comes last. 1970-01-01 gives y = 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    // Subtracting 146096 makes the truncating division round down, which keeps doe in 0..146096
    // for negative day numbers too.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

DateTime DateTime::FromUnix(double unixSeconds, int offsetMinutes) {
    DateTime t;
    double local = unixSeconds + offsetMinutes * 60.0;
    // Rounding down keeps times before 1970 on the right day: -1 gives day -1 and second 86399, so
    // 1969-12-31 23:59:59.
    double dayF = std::floor(local / 86400.0);
    long long days = static_cast<long long>(dayF);
    double secOfDay = local - dayF * 86400.0;
    CivilFromDays(days, t.year, t.month, t.day);
    int whole = static_cast<int>(std::floor(secOfDay));
    t.hour = whole / 3600;
    t.minute = (whole / 60) % 60;
    t.second = secOfDay - t.hour * 3600 - t.minute * 60;
    t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1)) + 1;
    // The remainder lies in -6..6, so adding 11 keeps it positive: day 0 gives 4, day -1 gives 10
    // % 7 = 3.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.utcOffsetMinutes = offsetMinutes;
    return t;
}

double DateTime::ToUnix() const {
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * 86400.0 + hour * 3600.0 + minute * 60.0 + second - utcOffsetMinutes * 60.0;
}

std::string DateTime::ToIso() const {
    double whole = std::floor(second);
    if (second - whole > 1e-6) {
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:06.3f}", year, month, day, hour, minute, second);
    }
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute,
                       static_cast<int>(whole));
}

bool DateTime::Parse(const std::string& text, int offsetMinutes, DateTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    int consumed = 0;
    // %n stores the number of characters read and is not part of sscanf's count, hence the test
    // against 3.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3) return false;
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty()) {
        if (rest[0] != 'T' && rest[0] != ' ') return false;
        int c2 = 0;
        if (std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &h, &mi, &c2) != 2) return false;
        std::string tail = rest.substr(1 + static_cast<std::size_t>(c2));
        if (!tail.empty()) {
            if (tail[0] != ':') return false;
            char* end = nullptr;
            s = std::strtod(tail.c_str() + 1, &end);
            if (end == tail.c_str() + 1 || *end != '\0') return false;
        }
    }
    // The month must be in range before it indexes kDays. Seconds up to just under 61 let a leap
    // second through.
    if (mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s >= 61) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dim = kDays[mo - 1] + (mo == 2 && IsLeap(y) ? 1 : 0);
    if (d > dim) return false;
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.utcOffsetMinutes = offsetMinutes;
    // The round trip fills in dayOfYear and dayOfWeek and carries second 60 into the next minute.
    // Every failure returns earlier, so out is then untouched.
    out = FromUnix(t.ToUnix(), offsetMinutes);
    return true;
}

int DateTime::DaysUntil(const DateTime& other) const {
    return static_cast<int>(
        DaysFromCivil(other.year, static_cast<unsigned>(other.month), static_cast<unsigned>(other.day)) -
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
}

double SystemClock::NowUnix() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving in force now: 7200 gives
    // 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace ht
