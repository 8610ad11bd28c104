/*
 * Checks a chosen file against the catalogue and its size, then makes it the run's only conversion
 * job, together with its folder path below the run's input folder.
 */
#include "engine/job_list.h"

#include "app/text.h"
#include "engine/format_catalogue.h"
#include "platform/files.h"
#include "platform/paths.h"

bool JobList::AddJob(const std::string& path, const RunState& run, const FormatCatalogue& catalogue) {
    if (FileSize(path) == 0 || !catalogue.IsAcceptedInputExtension(AsciiLower(ExtensionOf(path)))) {
        return false;
    }
    m_jobs.assign(1, ConversionJob{path, RelativeSubfolder(path, run.inputPath)});
    return true;
}

std::string RelativeSubfolder(std::string_view path, std::string_view base) {
    if (path.empty() || base.empty()) {
        return {};
    }
    const std::string_view folder = FolderOf(path);
    if (folder.find(base) == std::string_view::npos) {
        return {};
    }
    std::string rest;
    // Scans from left to right: each place where base starts is skipped whole and every other
    // character is copied, so base is removed wherever it occurs in the folder, not only at its
    // start.
    for (size_t i = 0; i < folder.size();) {
        if (folder.substr(i, base.size()) == base) {
            i += base.size();
        } else {
            rest += folder[i++];
        }
    }
    return rest;
}
