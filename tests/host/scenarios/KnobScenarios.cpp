// The body's knobs and faders under the mouse: a drag moves the parameter
// inside one host gesture, a double-click returns it to its default.

#include "host/window/HostedEditorFixture.h"

using namespace windowhost;

namespace
{
struct BodyControlCase
{
    const char* parameter;
    // The faders are grabbed at their thumbs, which sit on the middle of
    // their meters at 0 dB.
    const layout::Area* grab;
};

void PrintTo(const BodyControlCase& c, std::ostream* os)
{
    *os << c.parameter;
}

const BodyControlCase bodyControls[] = {
    {"Drive", &layout::driveKnob},    {"Amount", &layout::amountKnob},
    {"Frequency", &layout::freqKnob}, {"Input", &layout::inputMeter},
    {"Output", &layout::outputMeter},
};
} // namespace

class BodyControl : public HostedEditorTest, public ::testing::WithParamInterface<BodyControlCase>
{
};

TEST_P(BodyControl, DragMovesItInOneGestureAndDoubleClickResets)
{
    REQUIRE_VYR_EDITOR();
    expectDragThenDefault(GetParam().parameter, *GetParam().grab);
}

INSTANTIATE_TEST_SUITE_P(Body, BodyControl, ::testing::ValuesIn(bodyControls),
                         [](const auto& info) { return std::string(info.param.parameter); });
