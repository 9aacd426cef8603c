/*
 * Looks up embedded pictures by resource name; the fixed getters share one lookup, which gives an
 * invalid image when the name has no data.
 */
#include "editor/EditorImages.h"

#include "BinaryData.h"

namespace editorImages
{
juce::Image named(const char* resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image background()
{
    return named("PEDALS_BG_png");
}

juce::Image led()
{
    return named("JUP_PEDALS_OD_LED_png");
}

juce::Image footswitch()
{
    return named("QAT_PEDALS_CMP_TOGGLE_png");
}
} // namespace editorImages
