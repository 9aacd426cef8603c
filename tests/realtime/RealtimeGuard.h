#pragma once

#include <string>

// Counts heap allocations and lock calls made on the current thread while a
// RealtimeScope is open. The counting comes from interposed malloc, free,
// operator new/delete and the pthread lock calls in RealtimeGuard.cpp.
namespace realtime_guard
{
struct Violations
{
    int allocations = 0;
    int frees = 0;
    int locks = 0;
    std::string first;
};

class RealtimeScope
{
public:
    RealtimeScope();
    ~RealtimeScope();
    Violations violations() const;

    RealtimeScope(const RealtimeScope&) = delete;
    RealtimeScope& operator=(const RealtimeScope&) = delete;
};
} // namespace realtime_guard
