/*
 * Script built-ins for the text state (font and alignment), for measuring strings against the
 * current font and for drawing text. All of them go through the graphics system's text part when
 * there is one. Measuring is one template and drawing is another, and their boolean parameters
 * choose which optional arguments are read. The row table names every combination the script
 * exposes.
 */
#include "graphics/Function_Text.h"

#include "graphics/FunctionSupport.h"
#include "graphics/TextLayout.h"

namespace velto {
namespace {

using Args = const FunctionArgs&;

void DrawSetFont(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->text.SetFont(a.argInt(0));
}
void DrawSetHalign(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->text.SetHalign(a.argInt(0));
}
void DrawSetValign(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->text.SetValign(a.argInt(0));
}

// string_width(_ext) and string_height(_ext): the plain forms measure with sep -1 and no
// wrapping.
template <bool kHeight, bool kExt>
void StringSize(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    // Width ignores sep and uses only w. Height uses both.
    const int sep = kExt ? a.argInt(1) : -1, w = kExt ? a.argInt(2) : -1;
    const CFont& font = g->text.CurrentFont();
    const std::string_view text = a.argString(0);
    result = Value(
        static_cast<double>(kHeight ? TextBlockHeight(font, text, sep, w) : TextBlockWidth(font, text, w)));
}

// The arguments of the draw_text family, in their order: x, y, str, then sep and w (ext
// forms), xscale, yscale and angle (transformed forms), c1..c4 and alpha (colour forms).
template <bool kExt, bool kTransformed, bool kColored>
void DrawText(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    // Optional arguments start after x, y and str and are read in order, so each index depends on
    // which groups are present. For draw_text_ext_transformed_color, sep and w are 3 and 4, the
    // scales and angle are 5 to 7, the four colours are 8 to 11 and alpha is 12, thirteen
    // arguments in all.
    int i = 3;
    RTextBlock block;
    if (kExt) {
        block.sep = a.argInt(i++);
        block.w = a.argInt(i++);
    }
    if (kTransformed) {
        block.transformed = true;
        block.xscale = a.argReal(i++);
        block.yscale = a.argReal(i++);
        block.angle = a.argReal(i++);
    }
    RTextColors colors;
    if (kColored) {
        for (std::int32_t& c : colors.colors) c = ArgColor(a, i++);
        colors.alpha = a.argReal(i);
    }
    // Forms without colour arguments pass a null pointer instead of a default-filled RTextColors.
    g->text.Draw(a.argReal(0), a.argReal(1), a.argString(2), block, kColored ? &colors : nullptr);
}

constexpr FunctionRow kRows[] = {
    {"draw_set_font", DrawSetFont, 1},
    {"draw_set_halign", DrawSetHalign, 1},
    {"draw_set_valign", DrawSetValign, 1},
    {"string_width", StringSize<false, false>, 1},
    {"string_height", StringSize<true, false>, 1},
    {"string_width_ext", StringSize<false, true>, 3},
    {"string_height_ext", StringSize<true, true>, 3},
    {"draw_text", DrawText<false, false, false>, 3},
    {"draw_text_ext", DrawText<true, false, false>, 5},
    {"draw_text_transformed", DrawText<false, true, false>, 6},
    {"draw_text_ext_transformed", DrawText<true, true, false>, 8},
    {"draw_text_color", DrawText<false, false, true>, 8},
    {"draw_text_transformed_color", DrawText<false, true, true>, 11},
    {"draw_text_ext_color", DrawText<true, false, true>, 10},
    {"draw_text_ext_transformed_color", DrawText<true, true, true>, 13},
};

} // namespace

std::span<const FunctionRow> TextFunctionRows() {
    return kRows;
}

} // namespace velto
