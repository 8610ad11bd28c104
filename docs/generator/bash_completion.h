#pragma once

#include <string>

#include "docs/generator/reference.h"

// The bash completion of the program's command line: switch names (with "=" for those taking a
// value after it), the value names of every switch that takes names (--raw-load-as=48hs), the
// output formats after -c, file names after -i and --profile, folder names after -o and -t. Names
// are completed in lower case, whatever case was typed. It needs bash alone, not the
// bash-completion package.
std::string WriteBashCompletion(const Reference& reference);
