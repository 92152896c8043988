#pragma once
// The pieces the runner's own windows are drawn with: the plain look's colours, frames with
// a title bar, push buttons and scrolling lists of text.

#include "common/Utf8.h"
#include "shell/windows/ModalWindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

namespace dialog {
inline constexpr std::int32_t kFace = 0xF0F0F0;
inline constexpr std::int32_t kEdge = 0x808080;
inline constexpr std::int32_t kButtonFace = 0xE1E1E1;
inline constexpr std::int32_t kButtonEdge = 0xADADAD;
inline constexpr std::int32_t kHotEdge = 0xD77800;
inline constexpr std::int32_t kPressedFace = 0xF7E4CC;
inline constexpr std::int32_t kTitle = 0xD1B499;
inline constexpr std::int32_t kSelection = 0xD77800;
inline constexpr std::int32_t kSelectedText = 0xFFFFFF;
inline constexpr std::int32_t kField = 0xFFFFFF;
inline constexpr std::int32_t kDisabledText = 0x808080;
// The frame and title bar around a window with a border.
inline constexpr int kBorder = 2;
inline constexpr int kTitleHeight = 20;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 25;
} // namespace dialog

// Virtual keys the windows handle.
enum : std::int32_t {
    kVkSpace = 32,
    kVkPageUp = 33,
    kVkPageDown = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkDelete = 46,
};

inline bool Inside(const WindowRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}


// The font of the runner's own windows.
WindowFont DialogFont();

// Frame and title bar around a client area of w x h whose top-left corner lies at
// (kBorder, kBorder + kTitleHeight); the client area itself is filled with the face colour.
void PaintFrame(WindowPainter& painter, int w, int h, std::string_view caption);

// A caption centred in r, the character at underline (if any) underlined as its accelerator.
void PaintCaption(WindowPainter& painter, const WindowRect& r, std::string_view caption,
                  const WindowFont& font, int underline = -1);
// A plain push button with its caption centred.
void PaintButton(WindowPainter& painter, const WindowRect& r, std::string_view caption,
                 const WindowFont& font, bool hot, bool pressed, int underline = -1);

// The longest start of text that fits width pixels.
std::string_view FitText(WindowPainter& painter, const WindowFont& font, std::string_view text, int width);

// A list of text lines in a framed field, scrolled so that the selected line (if any) shows.
struct TextList {
    std::vector<std::string> items;
    int selected = -1;
    int top = 0;

    int VisibleRows(int height, int rowHeight) const;
    // Keeps the selection within the items and in view.
    void Reveal(int rows);
    void Scroll(int delta, int rows);
    // The item under a point of the field, or -1.
    int ItemAt(const WindowRect& field, int rowHeight, int x, int y) const;
    void Paint(WindowPainter& painter, const WindowRect& field, const WindowFont& font, int rowHeight) const;
};

} // namespace velto
