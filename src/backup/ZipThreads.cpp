/*
 * Spreads numbered work items over a pool of threads while the calling thread waits and runs its
 * own callback. Workers draw numbers from one atomic counter; a mutex guards the count of running
 * workers and the first exception. A failure sets the stop flag, and the exception leaves only
 * after every thread is joined, since the workers use the caller's local variables.
 */
#include "backup/ZipThreads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>
#include <sched.h>

namespace ZipThreads {

int Available()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed or empty affinity query falls through to the hardware count, which may itself be 0
    // when unknown.
    if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? int(cores) : 1;
}

void ForEach(int count, int threads, const std::function<void(int item, int thread)>& work,
             const std::function<void()>& idle)
{
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    std::exception_ptr failure;
    // Keeps the first failure, whether from work(), idle() or starting a thread; later ones are
    // dropped.
    const auto remember = [&](std::exception_ptr error) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure)
            failure = std::move(error);
        stop = true;
    };
    // The threads must be joined whatever idle() does.
    const auto idleChecked = [&] {
        try {
            idle();
        } catch (...) {
            remember(std::current_exception());
        }
    };

    const auto run = [&](int thread) {
        for (;;) {
            // With count 3 and two threads the counter hands out 0, 1, 2, then 3 and 4, which end
            // the workers.
            const int i = next.fetch_add(1);
            if (i >= count || stop.load())
                break;
            try {
                work(i, thread);
            } catch (...) {
                remember(std::current_exception());
            }
        }
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_one();
    };

    // With count 0 no thread starts and idle() runs once.
    const int started = count < threads ? count : threads;
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(started));
    running = started;
    for (int t = 0; t < started; ++t) {
        try {
            pool.emplace_back(run, t);
        } catch (...) {
            remember(std::current_exception());
            const std::lock_guard<std::mutex> lock(mutex);
            // Threads t and above will not count themselves down: with 4 planned and t = 2,
            // running drops by 2.
            running -= started - t;
            break;
        }
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(10));
            // idleChecked() may lock this mutex in remember(), and ending workers need it too.
            lock.unlock();
            idleChecked();
            lock.lock();
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    if (!failure)
        idleChecked();
    if (failure)
        std::rethrow_exception(failure);
}

void KeepFreedMemory()
{
    static const bool once = [] {
        // What one entry takes (a compression state of about 300 KB per thread, buffers) stays
        // with the process; buffers beyond 1 MB still come from and go back to the system. Set,
        // the trim threshold fixes the map threshold too, which would else follow the sizes.
        ::mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
        ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        return true;
    }();
    (void)once;
}

} // namespace ZipThreads
