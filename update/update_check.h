#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What the update check makes of the maker's data file, and when the window program offers the
// check on its own.

enum class UpdateOutcome {
    ConnectionProblem,  // no reply, or one that does not begin with a version number
    NoUpdate,           // the newest version is this one or older
    NewVersion,
};

// The reply of GetShortReply read as a three-digit version number (0 when it does not begin with
// digits) and compared with the program's own.
UpdateOutcome UpdateOutcomeOf(std::string_view reply);

// Days between checks for [General] Update Range (UpdateRange): a day, a week, 30, 90 or 180
// days, or never (null); any other code 30 days.
std::optional<int> UpdateIntervalDays(int32_t updateRange);

// True when the interval has passed since `lastOffered`, both dates as seconds (DateNumber).
bool UpdateCheckDue(int32_t updateRange, int32_t lastOffered, int32_t now);
