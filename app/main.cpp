#include <string>
#include <vector>

#include "app/process.h"
#include "app/product.h"
#include "app/window_program.h"
#include "cli/command_line.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    IgnoreBrokenPipes();
    // The lock comes before anything else; a second copy ends silently.
    ProcessRecords process;
    if (!process.instanceLock.Acquire(ProductTitle())) {
        return 0;
    }
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    const CommandLineOutcome outcome = RunCommandLine(process, parameters);
    switch (outcome.next) {
        case CommandLineOutcome::StartWindowProgram:
            StartWindowProgram(process);
            break;
        case CommandLineOutcome::ShowUninstallNotice:
            StartUninstallNotice(process);
            break;
        case CommandLineOutcome::CaptureMainWindow:
            StartWindowCapture(process, outcome.captureFolder);
            break;
        case CommandLineOutcome::Finished:
            break;
    }
    return 0;
}
