/*
 * Holds the fixed tables of readable and writable image formats and turns them into lookups and
 * open-file dialog filters. BuildFormatCatalogue has to run first: it copies kOutputRows into the
 * extension-keyed output map, splits each kInputRows line into one input entry per extension, and
 * then builds the accepted list from the enabled input groups. The bit-depth queries split an
 * output row's comma list again on each call and read its fields as integers. Both filter builders
 * pass pattern and description pairs to BuildFileFilter, which groups the patterns by description.
 */
#include "engine/format_catalogue.h"

#include <FreeImage.h>

#include "app/number_text.h"
#include "app/product.h"
#include "app/text.h"
#include "app/text_table.h"

namespace {

// One writable format, keyed by its extension in m_outputs; bitDepths must stay ascending and
// comma-separated, because NearestAllowedBitDepth stops at the first value that is not below the
// request.
struct OutputRow {
    const char* extension;
    FREE_IMAGE_FORMAT formatId;
    const char* description;
    const char* bitDepths;
};

// The portable-anymap entries use FreeImage's ASCII variants.
constexpr OutputRow kOutputRows[] = {
    {"bmp", FIF_BMP, "Windows or OS/2 Bitmap", "1,4,8,16,24,32"},
    {"exr", FIF_EXR, "ILM OpenEXR", "96"},
    {"gif", FIF_GIF, "Graphics Interchange Format", "8"},
    {"hdr", FIF_HDR, "High Dynamic Range Image", "96"},
    {"ico", FIF_ICO, "Windows Icon", "1,4,8,16,24,32"},
    {"j2k", FIF_J2K, "JPEG-2000 Codestream", "8,24,32,48"},
    {"jng", FIF_JNG, "JPEG Network Graphics", "24,32"},
    {"jp2", FIF_JP2, "JPEG-2000 File Format", "8,24,32,48"},
    {"jpg", FIF_JPEG, "JPEG File Format", "8,24"},
    {"jxr", FIF_JXR, "JPEG XR Image Format", "1,8,16,24,32,48,96"},
    {"pbm", FIF_PBM, "Portable Bitmap", "1"},
    {"pfm", FIF_PFM, "Portable Floatmap", "96"},
    {"pgm", FIF_PGM, "Portable Greymap", "8"},
    {"png", FIF_PNG, "Portable Network Graphics", "1,4,8,24,32,48"},
    {"ppm", FIF_PPM, "Portable Pixelmap", "24,48"},
    {"tga", FIF_TARGA, "Truevision Targa", "8,16,24,32"},
    {"tiff", FIF_TIFF, "Tagged Image File Format", "1,4,8,24,32,48,96"},
    {"wbmp", FIF_WBMP, "Wireless Bitmap", "1"},
    {"webp", FIF_WEBP, "Google WebP Image Format", "24,32"},
    {"xpm", FIF_XPM, "X11 Pixmap Format", "24"},
};

// One description's extensions; several rows may share a group (the "raw" and "wmf" rows do), and
// enabling a group accepts the extensions of all its rows.
struct InputRow {
    const char* group;
    const char* extensions;  // blank-separated, in definition order
    const char* description;
};

// An extension listed twice would keep the group and description of the later row, since each row
// overwrites the m_inputs entry of its extensions.
constexpr InputRow kInputRows[] = {
    {"bmp", "bmp rle dib", "Windows or OS/2 Bitmap"},
    {"dds", "dds", "DirectDraw Surface File"},
    {"emf", "emf emz", "Enhanced Metafile Format"},
    {"gif", "gif", "GIF File"},
    {"hdr", "hdr hdri", "High Dynamic Range File"},
    {"ico", "ico", "Windows Icon"},
    {"jpg", "jpg jpeg jpe jif", "JPEG File"},
    {"pcd", "pcd pcd1 pcds ppcd", "Kodak PhotoCD File"},
    {"pcx", "pcx", "ZSoft Paintbrush File"},
    {"pic", "pic pict pct", "Macintosh PICT"},
    {"png", "png", "Portable Network Graphics"},
    {"psd", "psd", "Adobe Photoshop File"},
    {"tga", "tga targa", "Truevision Targa"},
    {"tiff", "tiff tif", "Tagged Image File Format"},
    {"wmf", "wmf wmz", "Windows Metafile Format"},
    {"wmf", "apm", "Aldus Placeable Metafile"},
    {"raw", "raw raw1 raw2", "Camera RAW Image"},
    {"raw", "3fr", "Hasselblad Camera RAW Image"},
    {"raw", "arw sr2 srf", "Sony Camera RAW Image"},
    {"raw", "bay", "Casio Camera RAW Image"},
    {"raw", "bmq", "NuCore RAW Image"},
    {"raw", "cap iiq eip", "Phase One Camera RAW Image"},
    {"raw", "cine", "Phantom RAW Image"},
    {"raw", "cr2 crw", "Canon Camera RAW Image"},
    {"raw", "cs1", "Capture Shop RAW Image"},
    {"raw", "dc2 dcr drf dsc k25 kc2 kdc dcs", "Kodak Camera RAW Image"},
    {"raw", "dng", "Adobe Digital Negative Image"},
    {"raw", "erf", "Epson Camera RAW Image"},
    {"raw", "fff", "Imacon Camera RAW Image"},
    {"raw", "ia sti", "Sinar RAW Image"},
    {"raw", "mdc mrw", "Minolta Camera RAW Image"},
    {"raw", "mef mos", "Mamiya Camera RAW Image"},
    {"raw", "nef nrw", "Nikon Camera RAW Image"},
    {"raw", "orf", "Olympus Camera RAW Image"},
    {"raw", "pef ptx", "Pentax Camera RAW Image"},
    {"raw", "pxn", "Logitech Camera RAW Image"},
    {"raw", "qtk", "Apple Quicktake Camera RAW Image"},
    {"raw", "raf", "Fuji Camera RAW Image"},
    {"raw", "rdc", "Digital Foto Maker RAW Image"},
    {"raw", "rw2", "Panasonic Camera RAW Image"},
    {"raw", "rwz", "Rawzor Camera RAW Image"},
    {"raw", "x3f", "Sigma Camera RAW Image"},
    {"raw", "ari", "ARRI RAW Image"},
    {"raw", "r3d", "RED RAW Image"},
    {"raw", "rwl", "Leica Camera RAW Image"},
};

// The watermark picture formats, each with its patterns already joined.
struct FilterEntry {
    // Semicolon-separated "*.ext" patterns, ready to go into the filter text as they are.
    std::string patterns;
    std::string description;
};

// Keeps every field, empty ones included: "a,,b" gives three fields and "" gives one empty field.
// For the last field end is npos, and substr clamps the oversized count to the rest of the text.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// "All Supported Files|<every pattern>|", one "description|patterns|" per description (later
// patterns in front, descriptions in bucket order), then "All Files (*.*)|*.*".
std::string BuildFileFilter(const std::vector<FilterEntry>& entries) {
    std::string all;
    BucketMap<std::string> groups;
    for (const FilterEntry& e : entries) {
        // The first pattern goes in bare and later ones follow a semicolon, so the combined list
        // never starts with ";".
        all += (all.empty() ? "" : ";") + e.patterns;
        std::string& patterns = groups[e.description];
        // Later patterns are put in front: entries *.jpg then *.jpeg, both under "JPEG File", give
        // "*.jpeg;*.jpg".
        patterns = patterns.empty() ? e.patterns : e.patterns + ";" + patterns;
    }
    // Both fixed labels are looked up with LocalText under "Dialog"; the descriptions from the
    // entries are used as given.
    std::string filter = LocalText("Dialog", "All Supported Files") + "|" + all + "|";
    groups.ForEach([&](const std::string& description, const std::string& patterns) {
        filter += description + "|" + patterns + "|";
    });
    return filter + LocalText("Dialog", "All Files") + " (*.*)|*.*";
}

}  // namespace

void FormatCatalogue::BuildFormatCatalogue() {
    for (const OutputRow& row : kOutputRows) {
        // Assigning by key makes a second build overwrite the same entries instead of adding new
        // ones.
        m_outputs[row.extension] = {row.formatId, row.extension, row.description, row.bitDepths};
    }
    for (const InputRow& row : kInputRows) {
        for (const std::string& extension : SplitAt(row.extensions, ' ')) {
            m_inputs[extension] = {row.group, row.description};
        }
    }
    BuildAcceptedInputExtensions();
}

void FormatCatalogue::BuildAcceptedInputExtensions() {
    std::string joined;
    // The outer loop over the enabled groups sets the order: every extension of the first enabled
    // group, in m_inputs' own iteration order, then those of the next group.
    for (std::string_view group : EnabledInputGroups()) {
        m_inputs.ForEach([&](const std::string& extension, const InputExtension& entry) {
            if (entry.group == group) {
                joined += extension + ",";
            }
        });
    }
    // Dropping the trailing comma keeps SplitAt from adding an empty last field: "bmp,rle,dib,"
    // becomes "bmp,rle,dib" and gives three entries.
    if (!joined.empty()) {
        joined.pop_back();
    }
    m_accepted = SplitAt(joined, ',');
}

bool FormatCatalogue::IsAcceptedInputExtension(std::string_view extension) const {
    // A linear search with exact comparison, so the caller has to pass the extension already in
    // lower case.
    for (const std::string& accepted : m_accepted) {
        if (accepted == extension) {
            return true;
        }
    }
    return false;
}

const FormatCatalogue::OutputFormat* FormatCatalogue::FindOutput(std::string_view extension) const {
    const auto it = m_outputs.find(extension);
    return it == m_outputs.end() ? nullptr : &it->second;
}

int32_t FormatCatalogue::LookupFormatId(std::string_view extension) const {
    const OutputFormat* format = FindOutput(extension);
    return format ? format->formatId : 0;
}

std::string FormatCatalogue::BitDepthList(std::string_view extension) const {
    const OutputFormat* format = FindOutput(extension);
    return format ? format->bitDepths : std::string();
}

bool FormatCatalogue::IsAllowedBitDepth(std::string_view extension, int32_t bits) const {
    // This is checked before any list is read, so 0 passes even for an extension that has no depth
    // list.
    if (bits == 0) {
        return true;
    }
    for (const std::string& field : SplitAt(BitDepthList(extension), ',')) {
        if (ReadInteger(field) == bits) {
            return true;
        }
    }
    return false;
}

// Relies on the ascending list. For jpg "8,24" and a request of 16, the loop reads 8, then 24, and
// stops at 24. For a request of 32 the loop runs out, and 24, the last value read, is kept.
int32_t FormatCatalogue::NearestAllowedBitDepth(std::string_view extension, int32_t bits) const {
    int64_t depth = 0;
    for (const std::string& field : SplitAt(BitDepthList(extension), ',')) {
        depth = ReadInteger(field);
        if (depth >= bits) {
            break;
        }
    }
    return static_cast<int32_t>(depth);
}

std::string FormatCatalogue::OutputFormatLabel(std::string_view extension, bool withDescription) const {
    std::string label = AsciiUpper(extension);
    if (withDescription) {
        const OutputFormat* format = FindOutput(extension);
        // An extension that is not in the table still gets the brackets, left empty: "XYZ ()".
        label += " (" + (format ? format->description : std::string()) + ")";
    }
    return label;
}

std::string FormatCatalogue::InputFileFilter() const {
    std::vector<FilterEntry> entries;
    // Walks m_accepted rather than m_inputs, so only extensions of enabled groups appear, each as
    // its own "*.ext" pattern; BuildFileFilter then merges those that share a description.
    for (const std::string& extension : m_accepted) {
        const InputExtension* entry = m_inputs.Find(extension);
        entries.push_back({"*." + extension, entry ? entry->description : std::string()});
    }
    return BuildFileFilter(entries);
}

std::string FormatCatalogue::WatermarkImageFilter() const {
    // A fixed list of three formats that does not depend on the enabled input groups.
    return BuildFileFilter({{"*.jpg;*.jpeg;*.jpe;*.jif", "JPEG File"},
                            {"*.png", "Portable Network Graphics"},
                            {"*.bmp;*.rle;*.dib", "Windows or OS/2 Bitmap"}});
}
