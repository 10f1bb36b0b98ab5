/*
 * Compresses every block on a set of threads that includes the calling one. Workers claim indexes
 * from one shared atomic counter and each writes only its own slots of packed and failures. The
 * jthreads join when the scope ends, before any result or failure is read.
 */
#include "support/codecs/parallel_compression.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "support/codecs/buffer_compression.h"

namespace mv {

std::vector<std::vector<uint8_t>> CompressBuffers(const std::vector<std::vector<uint8_t>>& blocks) {
    std::vector<std::vector<uint8_t>> packed(blocks.size());
    std::vector<std::exception_ptr> failures(blocks.size());
    std::atomic<size_t> next{0};
    // Each worker takes the next unpacked block; the blocks share nothing.
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < blocks.size();) {
            try {
                packed[i] = CompressBuffer(blocks[i].data(), blocks[i].size());
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // With no blocks this is 0, so no thread starts and work() finds the counter already past the
    // end; a hardware_concurrency of 0 counts as one.
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), blocks.size());
    {
        std::vector<std::jthread> threads;
        for (size_t t = 1; t < helpers; ++t) threads.emplace_back(work);
        work();
    }
    // Failures are raised in block order, so the lowest-numbered failing block wins, whichever
    // failed first in time.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return packed;
}

}  // namespace mv
