#pragma once

// How long a test waits for an event before it counts as never coming. Far
// beyond what any event takes here, so a busy machine only makes a test
// slower; only a fault runs into it.
constexpr int eventDeadlineMs = 60000;
