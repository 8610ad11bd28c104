// The theme archive reader: any bytes as a zip file in the theme folder, listed, named and
// loaded as the chosen theme.

#include <QBuffer>
#include <QImage>
#include <filesystem>

#include "tests/fuzz/fuzz_support.h"
#include "tests/support/temp_folder.h"
#include "themes/handdrawn/zip_writer.h"
#include "themes/image_sets.h"

namespace {

// A red square of the given side, encoded as PNG in memory, for entries that must decode as real
// images.
std::string Png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Three archives: a full theme whose exit icon is not a PNG, one holding only a theme.cfg whose
// name has a byte above 0x7F, and one with a "../" entry ahead of an empty theme.cfg.
std::vector<std::string> Seeds() {
    TempFolder temp;
    const std::string cfg =
        "[Theme]\r\nName = Fuzz\r\n[Buttons]\r\nConvert = convert.png\r\n[Icons]\r\nNew = new\r\nExit = "
        "exit\r\n";
    WriteZip(
        temp / "full.zip",
        {{"theme.cfg", cfg}, {"convert.png", Png(4)}, {"new_16.png", Png(2)}, {"exit_16.png", "not a png"}});
    WriteZip(temp / "cfg.zip", {{"theme.cfg", "[Theme]\r\nName = \xE9t\xE9\r\n"}});
    WriteZip(temp / "traversal.zip", {{"../theme.cfg", cfg}, {"theme.cfg", ""}});
    return {ReadBytes(temp / "full.zip"), ReadBytes(temp / "cfg.zip"), ReadBytes(temp / "traversal.zip")};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One folder for the whole process; each run overwrites the same fuzz.zip in it.
    static const TempFolder folder;
    WriteBytes(folder / "fuzz.zip", Text(data, size));
    const ThemeList themes = ListThemes(folder.path());
    ThemeDisplayName(folder.path(), "fuzz");
    ImageSets images;
    AppSettings settings;
    settings.interface.uiTheme = "fuzz";
    // The input size picks one of the five UI sizes 0 to 4, so sizes vary without spending input
    // bytes.
    settings.interface.uiSize = static_cast<int32_t>(size % 5);
    LoadTheme(images, settings, themes, folder.path(), ThemeParts{});
    return 0;
}
