// Main of the interface kit's tests. Creating the window manager's atoms
// first lets real-window tests run under a plain Xvfb.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

void createWindowManagerAtoms();

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
