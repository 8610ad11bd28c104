#pragma once

#include <string>

// A descriptor that becomes readable each time the process receives SIGTERM, SIGINT or SIGHUP,
// which no longer end the process; -1 when it cannot be set up. An event loop watches it to end
// the program in order.
int WatchTerminationSignals();

// Takes one signal's notice off the descriptor.
void AcknowledgeTerminationSignal(int descriptor);

// Has the file removed should SIGTERM, SIGINT or SIGHUP end the process, for temporary files that
// must not outlive an interrupted run. A program that watches those signals itself ends in order
// and removes its files on the way. Returns a slot for KeepOnTerminationSignal, -1 when the path
// cannot be recorded.
int RemoveOnTerminationSignal(const std::string& path);
// Forgets the file of a slot: it has been renamed or removed.
void KeepOnTerminationSignal(int slot);
// Removes the recorded files now, for a program that watches the signals and ends without waiting
// for the thread that writes one. Async-signal-safe.
void RemoveRecordedFiles();
