#pragma once

#include <string>

#include "app/run_state.h"
#include "app/settings.h"
#include "platform/instance_lock.h"

// The process-wide records, created once by main() and handed to the front ends, which pass on
// what each procedure reads. The format catalogue and the job list belong to the front end that
// runs the conversion.
struct ProcessRecords {
    std::string configPath;  // empty during a console run
    InstanceLock instanceLock;
    Settings settings;
    RunState run;
};
