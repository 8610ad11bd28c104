#include <cstdio>
#include <string>
#include <vector>

#include "app/process.h"
#include "app/product.h"
#include "app/window_program.h"
#include "cli/command_line.h"
#include "platform/console.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
    IgnoreBrokenPipes();
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    // The lock comes before anything else. A second copy ends silently, except that a console
    // run says on standard error that it converted nothing, so that a script can tell.
    ProcessRecords process;
    switch (process.instanceLock.Acquire(ProductTitle())) {
        case InstanceLock::Result::Acquired:
            break;
        case InstanceLock::Result::HeldByAnotherCopy:
            if (NamesAnInput(parameters)) {
                std::fprintf(stderr,
                             "kivota: another copy of the program is running; nothing was converted\n");
            }
            return 0;
        case InstanceLock::Result::Failed:
            std::fprintf(stderr, "kivota: cannot take the single-instance lock (%s); running without it\n",
                         process.instanceLock.Problem().c_str());
            break;
    }
    // The program's data (themes, manual) is found from the program's folder; without it the
    // program would silently run without them.
    if (ProgramFile().empty()) {
        std::fprintf(stderr, "kivota: cannot read the program's own location (/proc/self/exe); stopping\n");
        return 0;
    }
    const CommandLineOutcome outcome = RunCommandLine(process, parameters);
    switch (outcome.next) {
        case CommandLineOutcome::Next::StartWindowProgram:
            StartWindowProgram(process);
            break;
        case CommandLineOutcome::Next::ShowUninstallNotice:
            StartUninstallNotice(process);
            break;
        case CommandLineOutcome::Next::CaptureMainWindow:
            StartWindowCapture(process, outcome.captureFolder);
            break;
        case CommandLineOutcome::Next::Finished:
            break;
    }
    return 0;
}
