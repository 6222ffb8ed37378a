#include "ui/GridColors.h"

#include <QPalette>

#include <optional>

namespace zentrova {

namespace {

constexpr GridColor kSystemFlag = 0xFF000000;

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows system colour indexes and the palette entry that plays the same
// part in a Qt style. Captions have no palette entry: the highlight is the
// nearest look for them.
std::optional<SystemRole> systemRole(quint32 index)
{
    constexpr auto A = QPalette::Active;
    constexpr auto I = QPalette::Inactive;
    switch (index) {
    case 0x00: return SystemRole{A, QPalette::Window};                // clScrollBar
    case 0x01: return SystemRole{A, QPalette::Window};                // clBackground (desktop)
    case 0x02: return SystemRole{A, QPalette::Highlight};             // clActiveCaption
    case 0x03: return SystemRole{I, QPalette::Highlight};             // clInactiveCaption
    case 0x04: return SystemRole{A, QPalette::Window};                // clMenu
    case 0x05: return SystemRole{A, QPalette::Base};                  // clWindow
    case 0x06: return SystemRole{A, QPalette::Shadow};                // clWindowFrame
    case 0x07: return SystemRole{A, QPalette::WindowText};            // clMenuText
    case 0x08: return SystemRole{A, QPalette::Text};                  // clWindowText
    case 0x09: return SystemRole{A, QPalette::HighlightedText};       // clCaptionText
    case 0x0A: return SystemRole{A, QPalette::Window};                // clActiveBorder
    case 0x0B: return SystemRole{A, QPalette::Window};                // clInactiveBorder
    case 0x0C: return SystemRole{A, QPalette::Dark};                  // clAppWorkSpace
    case 0x0D: return SystemRole{A, QPalette::Highlight};             // clHighlight
    case 0x0E: return SystemRole{A, QPalette::HighlightedText};       // clHighlightText
    case 0x0F: return SystemRole{A, QPalette::Button};                // clBtnFace
    case 0x10: return SystemRole{A, QPalette::Dark};                  // clBtnShadow
    case 0x11: return SystemRole{QPalette::Disabled, QPalette::Text}; // clGrayText
    case 0x12: return SystemRole{A, QPalette::ButtonText};            // clBtnText
    case 0x13: return SystemRole{I, QPalette::HighlightedText};       // clInactiveCaptionText
    case 0x14: return SystemRole{A, QPalette::Light};                 // clBtnHighlight
    case 0x15: return SystemRole{A, QPalette::Shadow};                // cl3DDkShadow
    case 0x16: return SystemRole{A, QPalette::Midlight};              // cl3DLight
    case 0x17: return SystemRole{A, QPalette::ToolTipText};           // clInfoText
    case 0x18: return SystemRole{A, QPalette::ToolTipBase};           // clInfoBk
    case 0x1A: return SystemRole{A, QPalette::Link};                  // clHotLight
    case 0x1B: return SystemRole{A, QPalette::Highlight};             // clGradientActiveCaption
    case 0x1C: return SystemRole{I, QPalette::Highlight};             // clGradientInactiveCaption
    case 0x1D: return SystemRole{A, QPalette::Highlight};             // clMenuHighlight
    case 0x1E: return SystemRole{A, QPalette::Window};                // clMenuBar
    default: return std::nullopt;
    }
}

} // namespace

QColor toQColor(GridColor color, const QPalette& palette)
{
    if (color == gridcolor::None || color == gridcolor::Default)
        return {};
    if ((color & kSystemFlag) == kSystemFlag) {
        const auto r = systemRole(color & 0x00FFFFFF);
        return r ? palette.color(r->group, r->role) : QColor{};
    }
    // Whatever the high byte says (palette-relative forms of old files),
    // the low three bytes are the colour.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

GridColor toGridColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return GridColor(rgb.red()) | GridColor(rgb.green()) << 8 | GridColor(rgb.blue()) << 16;
}

} // namespace zentrova
