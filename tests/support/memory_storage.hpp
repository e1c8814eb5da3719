// The platform's in-memory data directory, under the name the tests, fuzzers and benchmarks use.
#pragma once

#include "platform/memory_storage.hpp"

namespace wordmole::testing {

using MemoryStorage = platform::MemoryStorage;

}
