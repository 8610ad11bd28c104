/*
 * Turns the update reply into an outcome and decides when an automatic check is due.
 * UpdateOutcomeOf compares the reply's leading number with kVersionNumber. UpdateCheckDue maps the
 * setting code to days through UpdateIntervalDays and compares the two timestamps.
 */
#include "update/update_check.h"

#include "app/product.h"
#include "app/setting_codes.h"

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

// Reads digits until the first non-digit: "2a" gives 2, "x12" gives 0.
int LeadingNumber(std::string_view text) {
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

UpdateOutcome UpdateOutcomeOf(std::string_view reply) {
    const int newest = LeadingNumber(reply.substr(0, 3));
    // A reply of "000" also lands here.
    if (newest == 0) {
        return UpdateOutcome::ConnectionProblem;
    }
    return newest > kVersionNumber ? UpdateOutcome::NewVersion : UpdateOutcome::NoUpdate;
}

std::optional<int> UpdateIntervalDays(int32_t updateRange) {
    switch (updateRange) {
        case kUpdateEveryDay:
            return 1;
        case kUpdateEveryWeek:
            return 7;
        case kUpdateEveryMonth:
            return 30;
        case kUpdateEvery3Months:
            return 90;
        case kUpdateEvery6Months:
            return 180;
        case kUpdateNever:
            return std::nullopt;
        default:
            return 30;
    }
}

bool UpdateCheckDue(int32_t updateRange, int32_t lastOffered, int32_t now) {
    const std::optional<int> days = UpdateIntervalDays(updateRange);
    // The sum is widened to 64 bits so it cannot overflow. Because the comparison is strict, a
    // check exactly one interval later is not yet due. "Never" always gives false.
    return days && static_cast<int64_t>(lastOffered) + *days * kSecondsPerDay < now;
}
