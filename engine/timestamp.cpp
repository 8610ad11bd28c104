/*
 * Sets a written file's modification time from the input file's time or from the custom date
 * number, converting both through DateNumber.
 */
#include "engine/timestamp.h"

#include "app/setting_codes.h"
#include "platform/clock.h"
#include "platform/files.h"

void ApplyFileTimestamp(const ConversionSettings& settings, const std::string& inputPath,
                        const std::string& outputPath) {
    DateNumber date = 0;
    switch (settings.advanced.fileTimestamp) {
        case kTimestampOriginal: {
            // An input whose time cannot be read gives 1970-01-01 00:00:00 local time.
            const std::optional<time_t> inputTime = ModificationTime(inputPath);
            date = inputTime ? DateNumberFromTime(*inputTime) : 0;
            break;
        }
        case kTimestampCustom:
            date = settings.advanced.customTimestamp;
            break;
        default:
            // Other codes return here, so the file keeps the time its save gave it.
            return;
    }
    SetModificationTime(outputPath, TimeFromDateNumber(date));
}
