#pragma once

#include <optional>

#include "app/run_state.h"
#include "app/settings.h"
#include "engine/run_check.h"

// The console run's echo of the effective settings, from the RAW load settings to Keep
// Subfolders, with a refusal of CheckRunSettings reported at its place among them: its error line
// follows the lines of the settings it concerns. Echo lines are printed in debug mode only, the
// error line always. False when a refusal was reported.
bool EchoSettings(const Settings& settings, const RunState& run, std::optional<Refusal> refusal, bool debug);
