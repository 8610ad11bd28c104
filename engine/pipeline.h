#pragma once

#include <cstdint>
#include <string>

#include "engine/stage.h"

// Why an input file gave no output file.
enum class FileFailure {
    None,
    UnreadableInput,      // the input is no image the loaders can read, or cannot be opened
    ImageLost,            // a stage could not make its image (too large or too small, too little memory)
    NameTooLong,          // the expanded mask makes a name or path longer than the file system takes
    OutputIsInput,        // the output name names the input file itself
    OutputOutsideFolder,  // the name mask leads outside the output folder
    OutputNotWritten,     // the output file could not be written
    OutOfMemory,          // memory ran out on the way
    InternalError,        // anything else thrown on the way
    DecoderFailed,        // the decoder ended without an image (crashed, ran out of time or memory)
};

// What became of one input file.
struct FileResult {
    bool converted = false;                   // the output file was written
    FileFailure failure = FileFailure::None;  // why not
    int systemError = 0;         // the system's error number behind the failure; 0 when it gave none
    int32_t sourceBitDepth = 0;  // bits per pixel as loaded; 0 when nothing could be loaded
    ImageSize resized{};         // the size right after the resize stage
    int32_t outputBitDepth = 0;  // the depth chosen for the file; the run's when none was chosen
    std::string outputPath;      // the file written or attempted; empty when nothing was loaded
    std::string loadFailure;     // why the decoder ended without an image, in a line for people; else empty
};

// Converts one input file into one output file: loads it, runs every stage in order, names the
// output from the mask and saves it. `context` holds the run's values; the file's own are filled
// in here. A failed save leaves no partial file and keeps an existing file of that name, and an
// output path naming the input file itself, or a name that leaves the output folder, fails
// instead of writing. Nothing is thrown: running out of memory, or any other exception, fails
// the file.
FileResult ConvertFile(const std::string& inputPath, const StageContext& context) noexcept;

// ConvertFile through FreeImage's own loaders, stages and save alone, as the program converted
// before it had decoders and a writer of its own: what they are checked against.
FileResult ConvertFileWithLibrary(const std::string& inputPath, const StageContext& context) noexcept;
