/*
 * Exports the module's one entry, a static table of both decoders.
 */
#include "engine/decoders.h"

extern "C" __attribute__((visibility("default"))) const DecoderModule* kivota_decoder_module() {
    static const DecoderModule module{DecodeRaw, DecodeJpeg};
    return &module;
}
