// Writes a small JPEG with EXIF data (an orientation tag), for sweeping the JPEG path of the
// loaders: the program reads JPEG data behind a RAW file name, so give the file one.
//   kivota_make_jpeg sweep.nef

#include <cstdio>
#include <fstream>

#include "tests/support/test_images.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.nef\n", argv[0]);
        return 2;
    }
    const std::string jpeg = EncodeJpeg(MakePatternBitmap(32, 24, 24), 6);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
    return out.flush() ? 0 : 1;
}
