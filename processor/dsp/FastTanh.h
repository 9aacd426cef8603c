#pragma once

// tanh for the saturation stage, within 2 ulp of the exact value over the
// audio range and exactly +-1 where the exact value rounds to it. The pair
// form shares one double-precision vector evaluation between two channels and
// gives the same results as the scalar form. NaN saturates like +-infinity.

float fastTanh(float x) noexcept;
void fastTanhPair(float& a, float& b) noexcept;
