#pragma once

#include <functional>
#include <string>

// Hands a document to the desktop's default handler: a web address ("http://..."), a "mailto:"
// address or a file path. Whether a handler took it is not reported; the desktop shows its own
// message when none can.
void OpenDocument(const std::string& target);

// How a window opens documents: OpenDocument, or in tests a function that notes the target.
using DocumentOpener = std::function<void(const std::string& target)>;
