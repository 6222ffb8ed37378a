#pragma once

// What the sheet's layout and its handlers both need of it.
namespace zentrova::sheetLayout {

// The size the sheet is designed for: it opens at it and goes no smaller.
inline constexpr int kDesignWidth = 1018;
inline constexpr int kDesignHeight = 700;

} // namespace zentrova::sheetLayout
