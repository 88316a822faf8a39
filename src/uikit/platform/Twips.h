#pragma once
// Window places and sizes are laid out in twips: 15 twips are one pixel at 96 dpi.
#include <QRect>

namespace Twips {
constexpr int px(int twips) { return (twips + 7) / 15; }
constexpr int fromPx(int pixels) { return pixels * 15; }
inline QRect rect(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }
}  // namespace Twips
