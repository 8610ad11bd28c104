#include "engine/pipeline.h"

#include <cerrno>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/load_input.h"
#include "engine/naming.h"
#include "platform/files.h"

namespace {

// The stages in the order the image passes through them: first those that decide its size, then
// those that work with that size.
constexpr Stage kSizingStages[] = {ApplyRotation, ApplyResize};
constexpr Stage kLaterStages[] = {
    ApplyToneMapping, ApplyFlip,  ApplyColorCorrection, ApplyGreyscale,
    ApplyThreshold,   ApplyFrame, ApplyWatermark,       ApplyBitDepth,
};

template <size_t N>
Bitmap RunStages(const Stage (&stages)[N], Bitmap image, const StageContext& context) {
    for (Stage stage : stages) {
        image = stage(std::move(image), context);
    }
    return image;
}

bool SaveWithLibrary(const Bitmap& image, const std::string& path, const RunState& run) {
    ReplacingFile output;
    if (!output.CreateUnique(path)) {
        return false;
    }
    const auto format = static_cast<FREE_IMAGE_FORMAT>(run.outputFormatId);
    return FreeImage_Save(format, image.get(), output.TemporaryPath().c_str(), run.outputSaveFlags) &&
           output.Commit(ReplacingFile::Flush::No);
}

// The system's reason a file the loaders could not read cannot even be opened; 0 when it can be
// (it is then no image they know).
int OpenError(const std::string& path) {
    errno = 0;
    InputFile probe;
    return probe.Open(path) ? 0 : errno;
}

// Writes the image under file.outputPath; on failure records why in `file`.
void Save(const Bitmap& image, FileResult& file, const StageContext& context) {
    const RunState& run = context.run;
    if (!image) {
        file.failure = FileFailure::ImageLost;
        return;
    }
    if (IsSameFile(std::string(context.inputPath), file.outputPath)) {
        file.failure = FileFailure::OutputIsInput;
        return;
    }
    // The writers report failure only; the system's reason is what the failing call left in errno.
    errno = 0;
    const bool exactPalette = run.outputFormat == "bmp" && file.outputBitDepth == 8 &&
                              context.settings.output.bmpColorTable == kColorTableExact;
    const bool written = exactPalette ? WriteExactPaletteBmp(image, file.outputPath, context.settings, run)
                                      : SaveWithLibrary(image, file.outputPath, run);
    if (!written) {
        file.failure = FileFailure::OutputNotWritten;
        file.systemError = errno;
    }
}

}  // namespace

FileResult ConvertFile(const std::string& inputPath, const StageContext& runContext) {
    StageContext context = runContext;
    context.inputPath = inputPath;
    FileResult file;
    file.outputBitDepth = context.run.outputBitDepth;
    Bitmap image = LoadInputImage(inputPath, context.settings);
    file.sourceBitDepth = context.sourceBitDepth = BitsPerPixel(image);
    if (Width(image) == 0 || Height(image) == 0) {
        file.failure = FileFailure::UnreadableInput;
        file.systemError = OpenError(inputPath);
        return file;
    }
    image = RunStages(kSizingStages, std::move(image), context);
    file.resized = context.resized = SizeOf(image);
    image = RunStages(kLaterStages, std::move(image), context);
    // An image lost on the way got no depth of its own; its name shows the run's.
    if (image) {
        file.outputBitDepth = ChosenBitDepth(context);
    }
    file.outputPath =
        BuildOutputPath(context.settings, context.run, {inputPath, file.outputBitDepth, file.resized});
    Save(image, file, context);
    file.converted = file.failure == FileFailure::None;
    return file;
}
