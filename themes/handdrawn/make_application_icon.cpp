// Draws the program's icon at every size desktops use, as PNG files for the icon theme:
//
//   kivota_make_application_icon <folder>
//
// writes <folder>/kivota_16.png ... <folder>/kivota_256.png.

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "themes/handdrawn/artwork.h"

namespace {

// Written beside the target first, so that a failed run never leaves a partial picture behind.
bool WritePicture(const QImage& picture, const std::string& path) {
    const std::string partial = path + ".part";
    std::error_code error;
    if (picture.save(QString::fromStdString(partial), "PNG")) {
        std::filesystem::rename(partial, path, error);
        if (!error) {
            return true;
        }
    }
    std::filesystem::remove(partial, error);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (int pixels : kApplicationIconSizes) {
        const std::string path = std::string(argv[1]) + "/kivota_" + std::to_string(pixels) + ".png";
        if (!WritePicture(DrawApplicationIcon(pixels), path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
