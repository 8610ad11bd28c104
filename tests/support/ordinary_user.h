#pragma once

#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

// File permissions do not stop root, whom tests often run as. These run a piece of a test as an
// ordinary user instead: the tests' own user, or "nobody" when they run as root.

// A folder below `temp` that the ordinary user owns, ending in "/".
std::string OrdinaryUserFolder(const TempFolder& temp);

// Runs `body` in a child process as the ordinary user; true when it returned true there.
bool RunAsOrdinaryUser(const std::function<bool()>& body);
