#pragma once
// The message box: up to three buttons under a text and, for input boxes, an input field;
// its settings for the run (message_background .. message_caption), its layout and its keys.

#include "shell/windows/MessageBoxText.h"
#include "shell/windows/ModalWindow.h"

#include "common/Bitmap32.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velto {

struct MessageSettings {
    // The background stretched over the box; empty: the box's own plain look. Pixels of the
    // colour of its bottom-left pixel are already transparent.
    TBitmap32 background;
    // Normal, hot and pressed button pictures, masked like the background; empty: plain
    // buttons.
    std::array<TBitmap32, 3> buttons;
    WindowFont textFont;
    WindowFont buttonFont;
    WindowFont inputFont;
    // 0 (invisible) .. 255 (opaque).
    int alpha = 255;
    std::int32_t mouseColor = 0x800000;
    std::int32_t inputColor = 0xFFFFFF;
    // Negative: centred (position), automatic (size).
    int x = -1, y = -1;
    int width = -1, height = -1;
    bool border = false;
    std::string caption;
};

// A copy of picture whose pixels of the colour of its bottom-left pixel are transparent
// (an empty picture stays empty).
TBitmap32 MaskedByCorner(const TBitmap32& picture);

// A copy of picture with every pixel's alpha scaled by alpha / 255.
TBitmap32 WithOpacity(const TBitmap32& picture, int alpha);

// Where the parts of a box lie in its client area.
struct MessageLayout {
    int width = 0, height = 0;
    WindowRect label;
    std::array<WindowRect, 3> buttons{};
    WindowRect input;
};

// Sizes the layout works with.
struct MessageMetrics {
    // The client width when no width is set: the background's width.
    int backgroundWidth = 0;
    int buttonWidth = 0, buttonHeight = 0;
    int inputHeight = 0; // 0: no input field
};

// The layout: client width = the set width, or the background's; the label at (24, 16),
// client width - 48 wide and labelHeight(its width) high; client height = the set height, or
// label + button height + 48, plus input height + 16 with an input field; buttons 16 above
// the bottom, 1 at x 24, 2 in the middle, 3 24 from the right; the input field from x 24 to
// width - 24, 16 above the buttons.
MessageLayout LayoutMessageBox(const MessageSettings& settings, const MessageMetrics& metrics,
                               const std::function<int(int labelWidth)>& labelHeight);

// The width of the box's own look, used when neither a width nor a background is set.
inline constexpr int kPlainMessageWidth = 360;

class MessageBoxWindow final : public ModalWindow {
public:
    // captions: buttons 1..3, an empty one hidden. input: whether an input field shows, with
    // its text (selected at first). toGameText turns a typed character into the game's text.
    MessageBoxWindow(const MessageSettings& settings, std::string_view text,
                     std::array<std::string, 3> captions, bool input, std::string inputText,
                     std::function<std::string(std::int32_t)> toGameText);

    void Prepare(WindowPainter& painter) override;
    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { Choose(0); }
    void Tick(std::int64_t microseconds) override { m_clock = microseconds; }
    bool Finished() const override { return m_finished; }

    // The button chosen (1..3), or 0 when the box was left with Escape or closed.
    int Result() const { return m_result; }
    const std::string& InputText() const { return m_input; }
    // The answer pressing Enter gives: the first visible button, or 0 when none shows.
    int EnterAnswer() const;
    // Where the parts lie in the client area (after Prepare).
    const MessageLayout& Layout() const { return m_layout; }
    // The text's lines as the box shows them before wrapping.
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    void Choose(int button);
    int ButtonAt(int x, int y) const;
    void Key(std::int32_t vk);
    void Typed(std::int32_t code);

    const MessageSettings& m_settings;
    std::vector<std::string> m_lines;
    std::array<ButtonCaption, 3> m_captions;
    std::function<std::string(std::int32_t)> m_toGameText;
    bool m_hasInput;
    std::string m_input;
    bool m_selected = true;
    std::size_t m_caret = 0;

    // Filled by Prepare (the layout needs the painter's text sizes).
    TBitmap32 m_background;
    std::array<TBitmap32, 3> m_buttons;
    std::vector<std::string> m_wrapped;
    int m_lineHeight = 0;
    MessageLayout m_layout;
    int m_frameLeft = 0, m_frameTop = 0;

    int m_hot = -1, m_pressed = -1;
    bool m_alt = false;
    std::int64_t m_clock = 0;
    int m_result = 0;
    bool m_finished = false;
};

} // namespace velto
