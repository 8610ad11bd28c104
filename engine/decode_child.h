#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/load_input.h"
#include "platform/child_process.h"

// The load chain in a child process of its own, one per file: the decoders run on untrusted
// bytes in libraries the program cannot mend (LibRaw corrupts its heap on some damaged files), so
// whatever they do ends there. The child opens the input, enters a sandbox that lets it do little
// more than read that file and write its image (child_process.h), and decodes into a memory file
// the program maps afterwards: the pixels are not copied on the way back.

// How long a child may decode, and how much memory it may add: enough for a 100-megapixel image
// at 16 bits a channel with LibRaw's working copies.
inline constexpr std::chrono::seconds kDecodeTimeLimit{120};
inline constexpr uint64_t kDecodeAddressSpace = uint64_t{6} << 30;

// LoadInputImage in a sandboxed child. No image when the file gives none, and also when the
// child crashes, aborts, is killed by a signal, runs out of time or memory, or when
// `keepRunning` is cleared while it works (it is then killed at once); `failure` then says why,
// in a line for people.
InputImage LoadInputImageInChild(const std::string& path, const ConversionSettings& settings,
                                 const DirectDepthRule& direct, const std::atomic<bool>* keepRunning,
                                 std::string& failure);

// For tests and benchmarks only. Without isolation the chain runs in the program's own process.
// `limits` replaces the child's limits; `inSandbox` runs in the child once its sandbox is on,
// before it decodes. Defaults again after ResetDecodeChildForTesting.
struct DecodeChildTestHooks {
    bool isolate = true;
    std::optional<ChildLimits> limits;
    std::function<void()> inSandbox;
};
void SetDecodeChildForTesting(DecodeChildTestHooks hooks);
void ResetDecodeChildForTesting();
