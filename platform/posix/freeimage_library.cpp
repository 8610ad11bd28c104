// FreeImage, loaded on first use. Loading it and the twenty libraries it needs costs a process
// several milliseconds, which the command line's special commands, its refusals and a conversion
// that the decoders and the direct writer handle alone should not pay. The program does not link
// FreeImage: it links the functions below, each with FreeImage's own signature, which load the
// library on the first call and pass every call on. The rest of the program calls FreeImage as
// usual.
//
// The functions stay inside the core (hidden): FreeImage's calls among its own functions, and those
// of a program that links FreeImage itself, go to the library directly. Without the library every
// call fails the way FreeImage reports failure: no bitmap, FALSE, zero.

#define FREEIMAGE_LIB  // declares the functions without FreeImage's default visibility
#include "platform/freeimage_library.h"

#include <FreeImage.h>
#include <dlfcn.h>

#include <atomic>

#include "platform/bitmap.h"

namespace {

// Checked only by the first call of Library. Setting it later does not unload a library that is
// already loaded.
std::atomic<bool> g_loadingStopped{false};
// Read by FreeImageWasMissed: a call needed FreeImage while there was no library and loading had
// been stopped.
std::atomic<bool> g_missed{false};

// The handle is fixed by the first call, once for the whole process, and a failed dlopen is never
// retried. Later calls only report a miss: on each call that finds no handle while loading is
// stopped, g_missed is set, whether the stop came before the first call or after a failed dlopen.
void* Library() {
    static void* const handle =
        g_loadingStopped ? nullptr : dlopen(KIVOTA_FREEIMAGE_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (!handle && g_loadingStopped) {
        g_missed = true;
    }
    return handle;
}

// Null when the library is absent or lacks the symbol. Since the handle is opened RTLD_LOCAL,
// dlsym finds the library's own function, never the forwarder of the same name.
template <typename Function>
Function Resolve(const char* name) {
    void* library = Library();
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace

// Lets a caller pay the loading cost at a moment of its choosing. It gives false when the library
// cannot be opened or loading was stopped first.
bool LoadFreeImage() {
    return Library() != nullptr;
}

// Takes effect only before the first call to Library. Once a handle exists, every forwarder keeps
// using it.
void StopLoadingFreeImage() {
    g_loadingStopped = true;
}

// True when at least one call found no library after loading had been stopped.
bool FreeImageWasMissed() {
    return g_missed;
}

// Each forwarder resolves its own symbol once, on its own first call, and keeps the result. A
// function first called while the library is unavailable therefore stays a failing stub for the
// rest of the run. The ResultType alias exists because a pointer type such as FIBITMAP* cannot be
// written in a functional cast, so Result() would not compile. ResultType() then gives a null
// pointer, 0 (FALSE) or FIT_UNKNOWN, and for void the return void() form is allowed.
#define KIVOTA_FORWARD(Result, Name, Parameters, Arguments)          \
    Result DLL_CALLCONV Name Parameters {                            \
        using ResultType = Result;                                   \
        static const auto library = Resolve<decltype(&Name)>(#Name); \
        if (library) {                                               \
            return library Arguments;                                \
        }                                                            \
        return ResultType();                                         \
    }

#pragma GCC visibility push(hidden)

// Bitmaps.
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Allocate,
               (int width, int height, int bpp, unsigned red_mask, unsigned green_mask, unsigned blue_mask),
               (width, height, bpp, red_mask, green_mask, blue_mask))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_AllocateT,
               (FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask, unsigned green_mask,
                unsigned blue_mask),
               (type, width, height, bpp, red_mask, green_mask, blue_mask))
KIVOTA_FORWARD(void, FreeImage_Unload, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertFromRawBits,
               (BYTE * bits, int width, int height, int pitch, unsigned bpp, unsigned red_mask,
                unsigned green_mask, unsigned blue_mask, BOOL topdown),
               (bits, width, height, pitch, bpp, red_mask, green_mask, blue_mask, topdown))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_AllocateHeaderForBits,
               (BYTE * ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width, int height, int bpp,
                unsigned red_mask, unsigned green_mask, unsigned blue_mask),
               (ext_bits, ext_pitch, type, width, height, bpp, red_mask, green_mask, blue_mask))
KIVOTA_FORWARD(unsigned, FreeImage_GetRedMask, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetGreenMask, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetBlueMask, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetColorsUsed, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetDotsPerMeterX, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetDotsPerMeterY, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(BYTE*, FreeImage_GetBits, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(BYTE*, FreeImage_GetScanLine, (FIBITMAP * dib, int scanline), (dib, scanline))
KIVOTA_FORWARD(unsigned, FreeImage_GetBPP, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FREE_IMAGE_TYPE, FreeImage_GetImageType, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetWidth, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetHeight, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(unsigned, FreeImage_GetPitch, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(RGBQUAD*, FreeImage_GetPalette, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(void, FreeImage_SetDotsPerMeterX, (FIBITMAP * dib, unsigned res), (dib, res))
KIVOTA_FORWARD(void, FreeImage_SetDotsPerMeterY, (FIBITMAP * dib, unsigned res), (dib, res))

// Loading and saving.
KIVOTA_FORWARD(FIBITMAP*, FreeImage_LoadFromHandle,
               (FREE_IMAGE_FORMAT fif, FreeImageIO* io, fi_handle handle, int flags),
               (fif, io, handle, flags))
KIVOTA_FORWARD(BOOL, FreeImage_SaveToHandle,
               (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FreeImageIO* io, fi_handle handle, int flags),
               (fif, dib, io, handle, flags))
KIVOTA_FORWARD(BOOL, FreeImage_Save, (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const char* filename, int flags),
               (fif, dib, filename, flags))
KIVOTA_FORWARD(FIMEMORY*, FreeImage_OpenMemory, (BYTE * data, DWORD size_in_bytes), (data, size_in_bytes))
KIVOTA_FORWARD(void, FreeImage_CloseMemory, (FIMEMORY * stream), (stream))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_LoadFromMemory, (FREE_IMAGE_FORMAT fif, FIMEMORY* stream, int flags),
               (fif, stream, flags))
KIVOTA_FORWARD(BOOL, FreeImage_SaveToMemory,
               (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FIMEMORY* stream, int flags), (fif, dib, stream, flags))
KIVOTA_FORWARD(BOOL, FreeImage_AcquireMemory, (FIMEMORY * stream, BYTE** data, DWORD* size_in_bytes),
               (stream, data, size_in_bytes))

// Depth conversions.
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertTo4Bits, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertTo8Bits, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertToGreyscale, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertTo16Bits555, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertTo16Bits565, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertTo24Bits, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertTo32Bits, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertToRGBF, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ConvertToRGB16, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_ColorQuantizeEx,
               (FIBITMAP * dib, FREE_IMAGE_QUANTIZE quantize, int PaletteSize, int ReserveSize,
                RGBQUAD* ReservePalette),
               (dib, quantize, PaletteSize, ReserveSize, ReservePalette))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Threshold, (FIBITMAP * dib, BYTE T), (dib, T))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Dither, (FIBITMAP * dib, FREE_IMAGE_DITHER algorithm), (dib, algorithm))

// Tone mapping.
KIVOTA_FORWARD(FIBITMAP*, FreeImage_TmoDrago03, (FIBITMAP * src, double gamma, double exposure),
               (src, gamma, exposure))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_TmoReinhard05, (FIBITMAP * src, double intensity, double contrast),
               (src, intensity, contrast))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_TmoFattal02,
               (FIBITMAP * src, double color_saturation, double attenuation),
               (src, color_saturation, attenuation))

// Geometry, colour and compositing.
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Rotate, (FIBITMAP * dib, double angle, const void* bkcolor),
               (dib, angle, bkcolor))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_RotateEx,
               (FIBITMAP * dib, double angle, double x_shift, double y_shift, double x_origin,
                double y_origin, BOOL use_mask),
               (dib, angle, x_shift, y_shift, x_origin, y_origin, use_mask))
KIVOTA_FORWARD(BOOL, FreeImage_FlipHorizontal, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(BOOL, FreeImage_FlipVertical, (FIBITMAP * dib), (dib))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Rescale,
               (FIBITMAP * dib, int dst_width, int dst_height, FREE_IMAGE_FILTER filter),
               (dib, dst_width, dst_height, filter))
KIVOTA_FORWARD(BOOL, FreeImage_AdjustColors,
               (FIBITMAP * dib, double brightness, double contrast, double gamma, BOOL invert),
               (dib, brightness, contrast, gamma, invert))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Copy, (FIBITMAP * dib, int left, int top, int right, int bottom),
               (dib, left, top, right, bottom))
KIVOTA_FORWARD(BOOL, FreeImage_Paste, (FIBITMAP * dst, FIBITMAP* src, int left, int top, int alpha),
               (dst, src, left, top, alpha))
KIVOTA_FORWARD(FIBITMAP*, FreeImage_Composite,
               (FIBITMAP * fg, BOOL useFileBkg, RGBQUAD* appBkColor, FIBITMAP* bg),
               (fg, useFileBkg, appBkColor, bg))

#pragma GCC visibility pop
