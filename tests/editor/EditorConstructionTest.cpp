#include "EditorTestAccess.h"
#include "support/ProcessorFixture.h"

namespace
{
using EditorConstructionTest = ProcessorFixture;

TEST_F(EditorConstructionTest, OpensAtItsFixedSize)
{
    auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
    EXPECT_EQ(editor->getWidth(), 512);
    EXPECT_EQ(editor->getHeight(), 528);
}
} // namespace
