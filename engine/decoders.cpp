/*
 * Looks the decoder module's entry up once, in a static initialiser, and caches its table or null.
 */
#include "engine/decoders.h"

#include "platform/modules.h"

const DecoderModule* LoadDecoderModule() {
    static const DecoderModule* const module = [] {
        const auto entry = reinterpret_cast<DecoderModuleEntry>(
            ProgramModuleSymbol(kDecoderModuleFile, kDecoderModuleSymbol));
        return entry ? entry() : nullptr;
    }();
    return module;
}
