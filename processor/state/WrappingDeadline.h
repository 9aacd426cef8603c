#pragma once

#include <cstdint>

// Whether a deadline on the wrapping 32-bit millisecond counter still lies
// after now. Valid while the two are less than 2^31 ms (24.8 days) apart,
// whatever the counter's value.
inline bool isDeadlineAfter(std::uint32_t deadline, std::uint32_t now) noexcept
{
    return static_cast<std::int32_t>(deadline - now) > 0;
}
