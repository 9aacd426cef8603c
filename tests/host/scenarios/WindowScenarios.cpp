// The editor's window itself: it opens in the host, draws, keeps its size and
// closes again while audio runs.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"

using namespace windowhost;

TEST_F(HostedEditorTest, OpensDrawsAndClosesWhileAudioRuns)
{
    audio->start();
    EXPECT_TRUE(capture().isValid());
    window->hide();
    EXPECT_FALSE(window->isShown());
    ASSERT_TRUE(window->show());
    EXPECT_TRUE(waitUntil([&] { return audio->blocksProcessed() > 20; }));
    window.reset();
    // The plug-in keeps processing with its editor gone.
    const auto before = audio->blocksProcessed();
    EXPECT_TRUE(waitUntil([&] { return audio->blocksProcessed() > before + 5; }));
}

TEST_F(HostedEditorTest, ShowsAFixedSizeWindow)
{
    REQUIRE_VYR_EDITOR();
    EXPECT_EQ(window->editorOnScreen().getWidth(), 512);
    EXPECT_EQ(window->editorOnScreen().getHeight(), 528);
    EXPECT_EQ(window->editor().getWidth(), 512);
    EXPECT_EQ(window->editor().getHeight(), 528);
}
