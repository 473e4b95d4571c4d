// Keeps a mapped file that another program cuts shorter from ending this program.
//
// On POSIX systems a page of a file map that lies past the file's end after the cut raises
// SIGBUS when it is touched. A range registered here is guarded: such a page is replaced by a
// page of zero bytes, the read goes on, and the range's flag is set, so that its owner can refuse
// further work with that file. Faults outside the registered ranges go to the handler that was
// there before. On Windows a mapped file cannot be cut, and nothing is done.
//
// Contract:
// - guardMappedRange() returns false when no slot is free (the caller then does not map);
//   the flag must outlive the registration.
// - releaseMappedRange() must be called before the range is unmapped; unmapping the whole range
//   also removes any zero pages put into it.
// - The handler is installed once, at the first registration.
#pragma once
#include <atomic>
#include <cstddef>

bool guardMappedRange(const void* start, std::size_t length, std::atomic<bool>* cut);
void releaseMappedRange(const void* start);
