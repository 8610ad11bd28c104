#include "engine/pipeline.h"

#include <unistd.h>

#include <cstdio>

#include "engine/encoding.h"
#include "engine/load_input.h"
#include "engine/naming.h"
#include "platform/files.h"

namespace {

// The stages after the resize, in the order the image passes through them.
constexpr Stage kStagesAfterResize[] = {
    ApplyToneMapping, ApplyFlip,  ApplyColorCorrection, ApplyGreyscale,
    ApplyThreshold,   ApplyFrame, ApplyWatermark,       ApplyBitDepth,
};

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

bool Save(const Bitmap& image, const StageContext& context) {
    const RunState& run = context.run;
    if (!image || IsSameFile(run.inputFullPath, run.outputPath)) {
        return false;
    }
    if (run.outputFormat == "bmp" && run.outputBitDepth == 8 && context.settings.output.bmpColorTable == 1) {
        return WriteExactPaletteBmp(image, run.outputPath, context.settings, run);
    }
    return SaveWithLibrary(image, run.outputPath, run);
}

}  // namespace

bool ConvertFile(const StageContext& context) {
    RunState& run = context.run;
    Bitmap image = LoadInputImage(run.inputFullPath, context.settings);
    run.sourceBitDepth = BitsPerPixel(image);
    if (Width(image) == 0 || Height(image) == 0) {
        return false;
    }
    image = ApplyRotation(std::move(image), context);
    image = ApplyResize(std::move(image), context);
    run.resultWidth = Width(image);
    run.resultHeight = Height(image);
    for (Stage stage : kStagesAfterResize) {
        image = stage(std::move(image), context);
    }
    run.outputPath = BuildOutputPath(context.settings, run);
    // A mask from a profile or the command line must not reach outside the output folder.
    if (!StaysInsideFolder(run.outputPath, OutputFolderFor(context.settings, run))) {
        return false;
    }
    return Save(image, context);
}
