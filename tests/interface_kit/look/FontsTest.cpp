/*
 * Checks the embedded fonts from the typeface up: four distinct objects come first, then the font
 * factories that carry them, then the lookup that turns a font's family and style into one of the
 * four. Typefaces are compared by address, which works because each is made once. The lookup is
 * tested both as a free function and through HvxGlobalLNF, and the two have to agree.
 */
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/HvxGlobalLNF.h"

#include <gtest/gtest.h>

namespace
{
using namespace halvex::ui;

TEST(Fonts, FourDistinctEmbeddedTypefaces)
{
    // The order matters below: index 1 has to be Montserrat Bold and index 3 Jost.
    const juce::Typeface::Ptr faces[] = {montserratMediumTypeface(), montserratBoldTypeface(),
                                         montserratLightTypeface(), jostBlackTypeface()};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(faces[i], nullptr) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(faces[i].get(), faces[j].get());
    }
    // Made once: every call hands out the same object.
    EXPECT_EQ(montserratBoldTypeface().get(), faces[1].get());
    EXPECT_TRUE(faces[0]->getName().containsIgnoreCase("Montserrat"));
    EXPECT_TRUE(faces[3]->getName().containsIgnoreCase("Jost"));
    EXPECT_EQ(montserratFamily(), "Montserrat");
    EXPECT_EQ(montserratLightFamily(), "Montserrat Light");
    EXPECT_EQ(jostFamily(), "Jost");
}

TEST(Fonts, FactoriesCarryTheirTypefaceHeightAndFallback)
{
    // montserratLightFont turns fallback on although its name does not say so, hence the true in
    // its row.
    const struct
    {
        juce::FontOptions options;
        juce::Typeface::Ptr typeface;
        bool fallback;
    } cases[] = {
        {montserratFont(14.0f), montserratMediumTypeface(), false},
        {montserratFontWithFallback(14.0f), montserratMediumTypeface(), true},
        {montserratBoldFont(14.0f), montserratBoldTypeface(), false},
        {montserratBoldFontWithFallback(14.0f), montserratBoldTypeface(), true},
        {montserratLightFont(14.0f), montserratLightTypeface(), true},
        {jostFont(14.0f), jostBlackTypeface(), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.options.getTypeface().get(), c.typeface.get());
        EXPECT_EQ(c.options.getFallbackEnabled(), c.fallback);
        EXPECT_FLOAT_EQ(c.options.getHeight(), 14.0f);
    }
}

TEST(Fonts, HeightsAreClampedLikeTheFrameworksConstructor)
{
    // Heights are held between 0.1 and 10000: 20000 comes back as 10000, 0.01 as 0.1, and 33
    // passes unchanged.
    EXPECT_FLOAT_EQ(montserratFont(20000.0f).getHeight(), 10000.0f);
    EXPECT_FLOAT_EQ(jostFont(0.01f).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ(montserratLightFont(33.0f).getHeight(), 33.0f);
}

TEST(Fonts, EveryFontMapsToOneOfTheFour)
{
    // Family names match without regard to case. Bold picks the bold face only for Montserrat:
    // Montserrat Light stays light, and bold Arial, an unknown family, gets the medium face just
    // as plain Arial does.
    const struct
    {
        const char* family;
        int style;
        juce::Typeface::Ptr expected;
    } cases[] = {
        {"Montserrat", juce::Font::plain, montserratMediumTypeface()},
        {"MONTSERRAT", juce::Font::bold, montserratBoldTypeface()},
        {"Montserrat Light", juce::Font::bold, montserratLightTypeface()},
        {"montserrat light", juce::Font::plain, montserratLightTypeface()},
        {"Jost", juce::Font::bold, jostBlackTypeface()},
        {"Arial", juce::Font::plain, montserratMediumTypeface()},
        {"Arial", juce::Font::bold, montserratMediumTypeface()},
    };
    HvxGlobalLNF lookAndFeel;
    for (const auto& c : cases)
    {
        const juce::Font font(juce::FontOptions(c.family, 12.0f, c.style));
        EXPECT_EQ(typefaceForFont(font).get(), c.expected.get()) << c.family << " " << c.style;
        EXPECT_EQ(lookAndFeel.getTypefaceForFont(font).get(), c.expected.get()) << c.family;
    }
}

} // namespace
