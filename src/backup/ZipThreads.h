#pragma once

#include <functional>

// The threads over which the zip archive spreads its entries: WinZip AES derives a key for every
// entry, and that, not the disk, is what a backup with a password waits for.
namespace ZipThreads {

// The cores this process may run on (its CPU affinity, as `taskset` sets it), at least 1.
int Available();

// Runs work(i, t) for every i in [0, count) on up to `threads` threads t = 0, 1, ... (the
// calling thread is not one of them), each taking the next i in order. Meanwhile, and once more at the end, the
// calling thread runs idle() every few milliseconds: for progress and the pending events of
// the user interface, which only it may touch. The first exception of work() lets no further
// i start and is rethrown here once all threads have stopped.
void ForEach(int count, int threads, const std::function<void(int item, int thread)>& work,
             const std::function<void()>& idle);

// libzip takes a fresh compression state for every entry and the allocator hands the memory
// back to the system after each one; from the first call on, the process keeps freed memory for
// the next entry instead (for the whole process: the setting cannot be scoped).
void KeepFreedMemory();

} // namespace ZipThreads
