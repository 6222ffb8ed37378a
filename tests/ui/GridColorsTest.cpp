/*
 * Checks the conversion between stored GridColor numbers and QColor: plain colours both ways, and
 * codes that name a palette entry or no colour one way. Expected system colours are read from a
 * palette whose entries all differ, so a wrong role or group can't pass by chance.
 */
#include "ui/GridColors.h"

#include <QPalette>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// A palette whose every entry is told apart from the others, so that a
// system colour taken from the wrong entry shows.
QPalette distinctPalette()
{
    QPalette p;
    // Becomes the red part and goes up by one for each role and group, which is what keeps the
    // entries apart.
    int n = 1;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        // NoRole lies within the range of the loop but names no entry to colour.
        if (role == QPalette::NoRole)
            continue;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::ColorRole(role), QColor::fromRgb(n++, 7, 200));
    }
    return p;
}

} // namespace

TEST(GridColors, PlainColoursAreStoredBlueGreenRed)
{
    const QPalette palette = distinctPalette();
    const struct {
        GridColor stored;
        QColor shown;
    } cases[] = {
        {gridcolor::Red, Qt::red},
        {0x00FF0000, Qt::blue},
        {0x0000FF00, Qt::green},
        {0x00C0DCC0, QColor(0xC0, 0xDC, 0xC0)}, // clMoneyGreen
        {0x00F0CAA6, QColor(0xA6, 0xCA, 0xF0)}, // clSkyBlue
        {gridcolor::Black, Qt::black},
        {gridcolor::White, Qt::white},
        {0x02123456, QColor(0x56, 0x34, 0x12)}, // palette-relative form of old files
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toQColor(c.stored, palette), c.shown) << std::hex << c.stored;
        // The lowest byte is red, so 0x00F0CAA6 shows as A6, CA, F0. The way back is tried only
        // when the top byte is zero: a QColor keeps no trace of the 02 in 0x02123456.
        if ((c.stored & 0xFF000000) == 0) {
            EXPECT_EQ(toGridColor(c.shown), c.stored) << std::hex << c.stored;
        }
    }
}

TEST(GridColors, SystemColoursFollowThePalette)
{
    const QPalette palette = distinctPalette();
    const struct {
        GridColor stored;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {gridcolor::Window, QPalette::Active, QPalette::Base},
        {gridcolor::WindowText, QPalette::Active, QPalette::Text},
        {gridcolor::BtnFace, QPalette::Active, QPalette::Button},
        {0xFF000012, QPalette::Active, QPalette::ButtonText}, // clBtnText
        {0xFF00000D, QPalette::Active, QPalette::Highlight},  // clHighlight
        {0xFF00000E, QPalette::Active, QPalette::HighlightedText},
        {0xFF000011, QPalette::Disabled, QPalette::Text},      // clGrayText
        {0xFF000018, QPalette::Active, QPalette::ToolTipBase}, // clInfoBk
        {0xFF000017, QPalette::Active, QPalette::ToolTipText}, // clInfoText
        {0xFF000014, QPalette::Active, QPalette::Light},       // clBtnHighlight
        {0xFF000010, QPalette::Active, QPalette::Dark},        // clBtnShadow
    };
    // The group counts as well as the role: 0xFF000011 takes Text from the Disabled group, the
    // others read from Active.
    for (const auto& c : cases)
        EXPECT_EQ(toQColor(c.stored, palette), palette.color(c.group, c.role)) << std::hex << c.stored;
}

TEST(GridColors, NoColourOfItsOwn)
{
    const QPalette palette = distinctPalette();
    // 0xFF0000FF has the form of a system colour but names no entry; it must give an invalid
    // QColor, not red from its low byte.
    for (GridColor c : {gridcolor::None, gridcolor::Default, GridColor(0xFF000019), GridColor(0xFF0000FF)})
        EXPECT_FALSE(toQColor(c, palette).isValid()) << std::hex << c;
}
