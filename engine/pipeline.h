#pragma once

#include "engine/stage.h"

// Converts the current job's input (context.run.inputFullPath) into one output file: loads it,
// runs every stage in order, names the output from the mask and saves it. Records the loaded
// depth, the size after resizing and the output path in context.run. True when the file was
// written; a failed save leaves no partial file and keeps an existing file of that name, and an
// output path naming the input file itself, or a name that leaves the output folder, fails
// instead of writing.
bool ConvertFile(const StageContext& context);
