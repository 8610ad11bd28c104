#include "engine/pipeline.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>

#include "app/setting_codes.h"
#include "engine/bmp_writer.h"
#include "engine/decode_child.h"
#include "engine/direct_output.h"
#include "engine/encoding.h"
#include "engine/load_input.h"
#include "engine/naming.h"
#include "engine/rle8_bmp.h"
#include "platform/files.h"

namespace {

// The stages in the order the image passes through them: first those that decide its size, then
// those that work with that size. DirectFileDepth knows when each stage leaves an image as it is;
// a new stage belongs there too.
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

// FreeImage writes through these onto a stream over the output's descriptor.
unsigned ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}
unsigned WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<FILE*>(handle)));
}
int SeekProc(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<FILE*>(handle), offset, origin);
}
long TellProc(fi_handle handle) {
    return std::ftell(static_cast<FILE*>(handle));
}

// The output may have no name until it is complete, so the library writes through its descriptor.
bool SaveWithLibrary(const Bitmap& image, const std::string& path, const RunState& run) {
    ReplacingFile output;
    if (!output.Create(path)) {
        return false;
    }
    const int descriptor = dup(output.Descriptor());
    FILE* stream = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!stream) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        return false;
    }
    FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
    const auto format = static_cast<FREE_IMAGE_FORMAT>(run.outputFormatId);
    const bool saved = FreeImage_SaveToHandle(format, image.get(), &io, stream, run.outputSaveFlags);
    const bool closed = std::fclose(stream) == 0;
    return saved && closed && output.Commit(ReplacingFile::Flush::No);
}

// The system's reason a file the loaders could not read cannot even be opened; 0 when it can be
// (it is then no image they know).
int OpenError(const std::string& path) {
    errno = 0;
    InputFile probe;
    return probe.Open(path) ? 0 : errno;
}

// Writes the image with `write` under the name the mask gives it, unless that name leaves the
// output folder or names the input; records in `file` what became of it.
template <typename Write>
void NameAndWrite(FileResult& file, const StageContext& context, bool imageLost, Write write) {
    std::optional<std::string> outputPath = BuildOutputPath(
        context.settings, context.run, {context.inputPath, file.outputBitDepth, file.resized});
    if (!outputPath) {
        file.failure = FileFailure::NameTooLong;
        return;
    }
    file.outputPath = std::move(*outputPath);
    // A mask from a profile or the command line must not reach outside the output folder.
    if (!StaysInsideFolder(file.outputPath, OutputFolderFor(context.settings, context.run))) {
        file.failure = FileFailure::OutputOutsideFolder;
    } else if (imageLost) {
        file.failure = FileFailure::ImageLost;
    } else if (IsSameFile(std::string(context.inputPath), file.outputPath)) {
        file.failure = FileFailure::OutputIsInput;
    } else {
        // The writers report failure only; the system's reason is what the failing call left in errno.
        errno = 0;
        if (!write()) {
            file.failure = FileFailure::OutputNotWritten;
            file.systemError = errno;
        }
    }
    file.converted = file.failure == FileFailure::None;
}

// The exact-palette writer, the RLE8 writer or the library's save, as the run asks.
bool Save(const Bitmap& image, const FileResult& file, const StageContext& context) {
    const RunState& run = context.run;
    if (run.outputFormat == "bmp" && file.outputBitDepth == 8 &&
        context.settings.output.bmpColorTable == kColorTableExact) {
        return WriteExactPaletteBmp(image, file.outputPath, context.settings, run);
    }
    if (run.outputFormatId == FIF_BMP && (run.outputSaveFlags & BMP_SAVE_RLE) != 0 &&
        BitsPerPixel(image) == 8) {
        return WriteRle8Bmp(image, file.outputPath);
    }
    return SaveWithLibrary(image, file.outputPath, run);
}

// The stages, the name and the save, for an image loaded into a bitmap. `context` holds the file's
// path and depth as loaded.
void ConvertBitmap(Bitmap image, StageContext& context, FileResult& file) {
    image = RunStages(kSizingStages, std::move(image), context);
    file.resized = context.resized = SizeOf(image);
    image = RunStages(kLaterStages, std::move(image), context);
    // An image lost on the way got no depth of its own; its name shows the run's.
    if (image) {
        file.outputBitDepth = ChosenBitDepth(context);
    }
    NameAndWrite(file, context, !image, [&] { return Save(image, file, context); });
}

// An image the load chain left in a buffer of its own goes to the file as it is, with the size and
// depth the stages would have given it.
void WriteDirect(const InputImage& image, const StageContext& context, FileResult& file) {
    file.resized = {image.layout.width, image.layout.height};
    file.outputBitDepth = ChosenBitDepth(context);
    NameAndWrite(file, context, false,
                 [&] { return WriteBmp(file.outputPath, image.layout, image.pixels.Data()); });
}

void RecordUnreadable(const std::string& inputPath, FileResult& file) {
    file.failure = FileFailure::UnreadableInput;
    file.systemError = OpenError(inputPath);
}

// The conversion itself, filling in `file` as it goes.
void Convert(const std::string& inputPath, const StageContext& runContext, FileResult& file) {
    StageContext context = runContext;
    context.inputPath = inputPath;
    file.outputBitDepth = context.run.outputBitDepth;
    InputImage input = LoadInputImageInChild(
        inputPath, context.settings, [&context](int bits) { return DirectFileDepth(context, bits); },
        context.keepRunning, file.loadFailure);
    file.sourceBitDepth = context.sourceBitDepth = input.sourceBitsPerPixel;
    if (input.Width() == 0 || input.Height() == 0) {
        if (file.loadFailure.empty()) {
            RecordUnreadable(inputPath, file);
        } else {
            file.failure = FileFailure::DecoderFailed;
        }
    } else if (input.IsDirect()) {
        WriteDirect(input, context, file);
    } else {
        ConvertBitmap(std::move(input.bitmap), context, file);
    }
}

void ConvertWithLibrary(const std::string& inputPath, const StageContext& runContext, FileResult& file) {
    StageContext context = runContext;
    context.inputPath = inputPath;
    file.outputBitDepth = context.run.outputBitDepth;
    Bitmap image = LoadInputImageWithLibrary(inputPath, context.settings);
    file.sourceBitDepth = context.sourceBitDepth = BitsPerPixel(image);
    if (Width(image) == 0 || Height(image) == 0) {
        RecordUnreadable(inputPath, file);
    } else {
        ConvertBitmap(std::move(image), context, file);
    }
}

// Runs one of the conversions; running out of memory, or any other exception, fails the file.
template <typename Conversion>
FileResult RunConversion(Conversion convert) noexcept {
    FileResult file;
    // What was built on the way is released as the exception passes; the run goes on.
    try {
        convert(file);
    } catch (const std::bad_alloc&) {
        file.failure = FileFailure::OutOfMemory;
    } catch (...) {
        file.failure = FileFailure::InternalError;
    }
    return file;
}

}  // namespace

FileResult ConvertFile(const std::string& inputPath, const StageContext& context) noexcept {
    return RunConversion([&](FileResult& file) { Convert(inputPath, context, file); });
}

FileResult ConvertFileWithLibrary(const std::string& inputPath, const StageContext& context) noexcept {
    return RunConversion([&](FileResult& file) { ConvertWithLibrary(inputPath, context, file); });
}
