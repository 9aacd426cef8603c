// The level meters follow the audio the host plays through the plug-in.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

// Measures both meters against a picture taken in silence: they must leave it while audio plays
// and return to it after the stop.
TEST_F(HostedEditorTest, MetersRiseWithAudioAndFallWhenItStops)
{
    REQUIRE_VYR_EDITOR();
    const auto silent = capture();
    // Both meters are judged in one capture: 8.0 on the input with 3.0 on the output is no rise
    // yet.
    const auto metersMoved = [&](const juce::Image& reference)
    {
        const auto now = capture();
        return meanDifference(reference, now, layout::inputMeter) > 5.0 &&
               meanDifference(reference, now, layout::outputMeter) > 5.0;
    };

    audio->start(0.7f);
    EXPECT_TRUE(waitUntil([&] { return metersMoved(silent); }))
        << "the meters did not rise with the audio";

    audio->stop();
    // A meter still at 3.0 keeps this waiting.
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const auto now = capture();
            return meanDifference(silent, now, layout::inputMeter) < 2.0 &&
                   meanDifference(silent, now, layout::outputMeter) < 2.0;
        }))
        << "the meters did not fall back after the audio stopped";
}
