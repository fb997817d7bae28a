#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Runs job(0) .. job(count - 1) on the calling thread and up to `mostHelpers` short-lived
// threads beside it, and returns when every job is done. For coarse work (a whole picture each):
// starting a thread costs tens of microseconds. Jobs must not touch nodes or anything else the
// frame thread owns, only what each job is given.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& job, unsigned mostHelpers = 3);

}  // namespace engine
