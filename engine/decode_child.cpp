#include "engine/decode_child.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <new>
#include <type_traits>

#include "app/setting_codes.h"
#include "engine/decoders.h"
#include "platform/files.h"
#include "platform/freeimage_library.h"
#include "platform/modules.h"

// Why forking the program here is safe, although it has other threads by now (the window
// program's GUI thread, Qt's own, the console's waiting thread): fork copies only the calling
// thread, and whatever another thread held at that moment (a Qt mutex, a lock of the program's)
// stays held for good in the child. The child therefore touches none of it. It runs the load
// chain alone: the decoder module, loaded before the fork, LibRaw, TurboJPEG, FreeImage's loaders
// when FreeImage is already loaded, and the C library's allocator and stdio, whose locks the C
// library takes around fork and sets free in the child (the dynamic loader's lock as well, for the
// first call of a FreeImage function). It loads no library, starts no program, creates no Qt
// object, takes none of the program's locks and ends by the exit system call, running no exit
// handler or destructor of the parent's. Its own threads (LibRaw's OpenMP loops) start inside the child.

namespace {

constexpr uint32_t kReportMark = 0x6b69766f;
// The child's report sits at the start of the memory file, the pixels from here on: a multiple
// of every page size, so that the pixels can be mapped on their own.
constexpr uint64_t kPixelOffset = 64 * 1024;

enum class Verdict : int32_t { NoImage, Image, NeedsFreeImage, CannotOpen };
// Direct: for the direct writer. ForStages: for a bitmap of the layout. LibraryBitmap: the pixels
// of a bitmap FreeImage's loaders made, with what it takes to wrap them again.
enum class Kind : int32_t { Direct, ForStages, LibraryBitmap };

struct ChildReport {
    uint32_t mark = 0;
    Verdict verdict = Verdict::NoImage;
    int32_t sourceBitsPerPixel = 0;
    Kind kind = Kind::Direct;
    PixelLayout layout;
    FREE_IMAGE_TYPE imageType = FIT_BITMAP;
    uint32_t masks[3] = {};
    uint32_t colours = 0;
    RGBQUAD palette[256] = {};
};
static_assert(sizeof(ChildReport) <= kPixelOffset && std::is_trivially_copyable_v<ChildReport>);

// The child's exit statuses besides a signal.
constexpr int kReported = 0;
constexpr int kOutOfMemory = 3;
constexpr int kNoSandbox = 4;
constexpr int kNotReported = 5;

DecodeChildTestHooks g_hooks;

ChildLimits Limits() {
    return g_hooks.limits.value_or(ChildLimits{kDecodeTimeLimit, kDecodeAddressSpace});
}

class ChildMemory final : public SharedPixels {
  public:
    explicit ChildMemory(int file) : m_file(file) {}

    PageBuffer Take(size_t bytes) override {
        // Cut to nothing first: what an earlier, failed decode wrote is gone, the pages are zero.
        if (ftruncate(m_file, 0) != 0 || ftruncate(m_file, static_cast<off_t>(kPixelOffset + bytes)) != 0) {
            return {};
        }
        return PageBuffer::MapShared(m_file, kPixelOffset, bytes, PageBuffer::Use::Filling);
    }

  private:
    const int m_file;
};

// Puts a bitmap of FreeImage's loaders into the memory file: the one copy on this road, made by
// the child, for the loaders that do not write into memory they are given.
bool CopyLibraryBitmap(const Bitmap& bitmap, ChildMemory& memory, ChildReport& report) {
    FIBITMAP* image = bitmap.get();
    const int bitsPerPixel = BitsPerPixel(bitmap);
    report.kind = Kind::LibraryBitmap;
    report.layout = {Width(bitmap),
                     Height(bitmap),
                     bitsPerPixel,
                     FreeImage_GetPitch(image),
                     FreeImage_GetDotsPerMeterX(image),
                     FreeImage_GetDotsPerMeterY(image)};
    report.imageType = FreeImage_GetImageType(image);
    report.masks[0] = FreeImage_GetRedMask(image);
    report.masks[1] = FreeImage_GetGreenMask(image);
    report.masks[2] = FreeImage_GetBlueMask(image);
    if (const RGBQUAD* palette = FreeImage_GetPalette(image)) {
        report.colours = std::min(FreeImage_GetColorsUsed(image), 256u);
        std::memcpy(report.palette, palette, report.colours * sizeof(RGBQUAD));
    }
    const PageBuffer pixels = memory.Take(report.layout.ByteCount());
    if (!pixels.Data()) {
        return false;
    }
    std::memcpy(pixels.Data(), FreeImage_GetBits(image), report.layout.ByteCount());
    return true;
}

bool Describe(const InputImage& image, ChildMemory& memory, ChildReport& report) {
    report.sourceBitsPerPixel = image.sourceBitsPerPixel;
    if (image.pixels.Data()) {
        report.kind = image.forStages ? Kind::ForStages : Kind::Direct;
        report.layout = image.layout;
        return true;
    }
    return image.bitmap && CopyLibraryBitmap(image.bitmap, memory, report);
}

int Send(const ChildReport& report, int memoryFile) {
    return pwrite(memoryFile, &report, sizeof report, 0) == static_cast<ssize_t>(sizeof report)
               ? kReported
               : kNotReported;
}

[[noreturn]] void OutOfMemory() {
    syscall(SYS_exit_group, kOutOfMemory);
    __builtin_unreachable();
}

// The child's whole life: open, enter the sandbox, decode, report.
int DecodeInChild(const std::string& path, const ConversionSettings& settings, const DirectDepthRule& direct,
                  int memoryFile) {
    std::set_new_handler(OutOfMemory);
    StopLoadingFreeImage();
    ChildReport report;
    report.mark = kReportMark;
    InputFile file;
    if (!file.Open(path)) {
        report.verdict = Verdict::CannotOpen;
        return Send(report, memoryFile);
    }
    // LibRaw reads the time of the shot with mktime, which loads the time zone on its first use:
    // loaded now, as the sandbox forbids opening /etc/localtime.
    tzset();
    if (!EnterDecodeSandbox(file.Descriptor(), memoryFile)) {
        return kNoSandbox;
    }
    if (g_hooks.inSandbox) {
        g_hooks.inSandbox();
    }
    ChildMemory memory(memoryFile);
    const InputImage image = LoadOpenInputImage(file, settings, direct, &memory);
    if (FreeImageWasMissed()) {
        report.verdict = Verdict::NeedsFreeImage;
    } else if (Describe(image, memory, report)) {
        report.verdict = Verdict::Image;
    }
    return Send(report, memoryFile);
}

std::string Duration(std::chrono::milliseconds time) {
    return time.count() % 1000 == 0 ? std::to_string(time.count() / 1000) + " s"
                                    : std::to_string(time.count()) + " ms";
}

std::string ChildFailure(const ChildOutcome& end, const ChildLimits& limits) {
    switch (end.end) {
        case ChildEnd::Exited:
            switch (end.code) {
                case kOutOfMemory:
                    return "the decoder ran out of memory (it may use " +
                           std::to_string(limits.extraAddressSpace >> 20) + " MiB)";
                case kNoSandbox:
                    return "the decoder's sandbox cannot be set up";
                default:
                    return "the decoder ended with status " + std::to_string(end.code);
            }
        case ChildEnd::Signalled:
            return end.code == SIGSYS ? "the decoder tried a system call its sandbox forbids (SIGSYS)"
                                      : "the decoder crashed (" + SignalName(end.code) + ")";
        case ChildEnd::TimedOut:
            return "the decoder took longer than " + Duration(limits.timeLimit);
        case ChildEnd::BrokenOff:
            return "the decode was broken off";
        case ChildEnd::NotStarted:
            break;
    }
    return std::string("the decoder cannot be started: ") + std::strerror(end.code);
}

// The child is no more trusted than the file it read: its report must describe pixels that lie
// within what it wrote, in a form the program's bitmaps know.
bool IsPlausible(const ChildReport& report, int memoryFile) {
    const PixelLayout& layout = report.layout;
    struct stat info {};
    if (fstat(memoryFile, &info) != 0 || !IsWithinImageLimits(layout.width, layout.height)) {
        return false;
    }
    const int bits = layout.bitsPerPixel;
    const bool knownDepth =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32 || bits == 48;
    const bool knownType = report.imageType == FIT_BITMAP || (report.imageType == FIT_RGB16 && bits == 48);
    const uint64_t available =
        static_cast<uint64_t>(info.st_size) - std::min<uint64_t>(info.st_size, kPixelOffset);
    return knownDepth && knownType && layout.pitch >= PitchFor(layout.width, bits) &&
           layout.pitch / 4 * 4 == layout.pitch &&
           layout.ByteCount() / layout.pitch == size_t(layout.height) && layout.ByteCount() <= available &&
           report.colours <= 256;
}

// A bitmap whose pixels are the mapped ones, in the shape the report gives.
Bitmap BitmapOver(const ChildReport& report, uint8_t* pixels) {
    const PixelLayout& layout = report.layout;
    const bool library = report.kind == Kind::LibraryBitmap;
    const FREE_IMAGE_TYPE type = library                     ? report.imageType
                                 : layout.bitsPerPixel == 48 ? FIT_RGB16
                                                             : FIT_BITMAP;
    Bitmap bitmap(FreeImage_AllocateHeaderForBits(
        pixels, static_cast<unsigned>(layout.pitch), type, layout.width, layout.height, layout.bitsPerPixel,
        library ? report.masks[0] : 0, library ? report.masks[1] : 0, library ? report.masks[2] : 0));
    if (!bitmap) {
        return nullptr;
    }
    FreeImage_SetDotsPerMeterX(bitmap.get(), layout.dotsPerMeterX);
    FreeImage_SetDotsPerMeterY(bitmap.get(), layout.dotsPerMeterY);
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    if (library && palette && report.colours > 0) {
        std::memcpy(palette, report.palette,
                    std::min(report.colours, FreeImage_GetColorsUsed(bitmap.get())) * sizeof(RGBQUAD));
    }
    return bitmap;
}

InputImage Receive(const ChildReport& report, int memoryFile, std::string& failure) {
    // A file that cannot be opened or that no loader reads is no fault of the decoder: the caller
    // finds the system's reason itself.
    if (report.verdict != Verdict::Image) {
        return {};
    }
    if (!IsPlausible(report, memoryFile)) {
        failure = "the decoder's result is malformed";
        return {};
    }
    InputImage image;
    image.layout = report.layout;
    image.sourceBitsPerPixel = report.sourceBitsPerPixel;
    image.pixels =
        PageBuffer::MapShared(memoryFile, kPixelOffset, report.layout.ByteCount(), PageBuffer::Use::Reading);
    if (!image.pixels.Data()) {
        failure = "the decoded image cannot be mapped";
        return {};
    }
    if (report.kind != Kind::Direct) {
        image.bitmap = BitmapOver(report, image.pixels.Data());
        if (!image.bitmap) {
            failure = "no memory for the decoded image";
            return {};
        }
    }
    return image;
}

// The OpenMP runtime LibRaw brought, set up in the program: LLVM's (a clang build's) does that
// on its first use and reads files then, which the child may not; GNU's has done it on loading.
void StartOpenMp() {
    static const bool started = [] {
        // Looked up among the decoder module's libraries, which it loads for itself alone.
        if (const auto maxThreads =
                reinterpret_cast<int (*)()>(ProgramModuleSymbol(kDecoderModuleFile, "omp_get_max_threads"))) {
            maxThreads();
        }
        return true;
    }();
    (void)started;
}

struct Descriptor {
    const int value;
    ~Descriptor() {
        if (value >= 0) {
            close(value);
        }
    }
};

}  // namespace

InputImage LoadInputImageInChild(const std::string& path, const ConversionSettings& settings,
                                 const DirectDepthRule& direct, const std::atomic<bool>* keepRunning,
                                 std::string& failure) {
    if (!g_hooks.isolate) {
        return LoadInputImage(path, settings, direct);
    }
    // Loaded here, in the program: the child may load no library. FreeImage too, when its loaders
    // come first in the chain (headerless data, or no decoder module): a child that finds it
    // missing there would go on to the decoders and end on their verdict.
    const bool libraryFirst = !LoadDecoderModule() || settings.input.rawLoadAs == kRawLoadRgb8 ||
                              settings.input.rawLoadAs == kRawLoadRgb16;
    if (libraryFirst) {
        LoadFreeImage();
    }
    PrepareDecodeSandbox();
    StartOpenMp();
    const ChildLimits limits = Limits();
    for (bool retried = false;; retried = true) {
        const Descriptor memoryFile{memfd_create("kivota-image", MFD_CLOEXEC)};
        if (memoryFile.value < 0) {
            failure = std::string("no memory for the decoded image: ") + std::strerror(errno);
            return {};
        }
        const ChildOutcome end = RunInChild(
            [&] { return DecodeInChild(path, settings, direct, memoryFile.value); }, limits, keepRunning);
        if (end.end != ChildEnd::Exited || end.code != kReported) {
            failure = ChildFailure(end, limits);
            return {};
        }
        ChildReport report;
        if (pread(memoryFile.value, &report, sizeof report, 0) != static_cast<ssize_t>(sizeof report) ||
            report.mark != kReportMark) {
            failure = "the decoder gave no result";
            return {};
        }
        // A file only FreeImage's loaders read: once more, with FreeImage loaded by the program.
        if (report.verdict == Verdict::NeedsFreeImage && !retried && LoadFreeImage()) {
            continue;
        }
        return Receive(report, memoryFile.value, failure);
    }
}

void SetDecodeChildForTesting(DecodeChildTestHooks hooks) {
    g_hooks = std::move(hooks);
}

void ResetDecodeChildForTesting() {
    g_hooks = {};
}
