#pragma once

#include "engine/load_input.h"
#include "engine/pipeline.h"
#include "engine/stage.h"

// The conversions that need neither the stages nor the library's save: every stage leaves the
// image as it is and the file is an uncompressed BMP at the image's own depth. A 48-bit load
// counts as well when it is written at 24 or 32 bits (with the linear tone mapping or none): the
// library's conversions keep the high byte of each channel, which the decoder hands over directly.
// The pixels go from the decoder to the file unchanged, and the file has the bytes the library's
// save would write.

// The depth of the file an image loaded at `loadedBitsPerPixel` is written at directly, or 0 when
// it needs the stages or the library's save.
int DirectFileDepth(const StageContext& context, int loadedBitsPerPixel);
