/*
 * Script built-ins that query, create, replace and delete font resources in the game's font list.
 * The field getters fall back to -1 and font_get_fontname to an empty string when the font is
 * missing. Creation reserves an empty slot with fonts.Add(nullptr) and fills it in place, either
 * from a system font through BuildSystemFont or from a sprite's frames through BuildSpriteFont,
 * then calls PrepareTexture. The sprite, replace and delete paths report a missing font or sprite
 * as a runtime error and stop.
 */
#include "graphics/Function_Font.h"

#include "data/GameData.h"
#include "graphics/FontBuild.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsMessages.h"

namespace velto {
namespace {

using Args = const FunctionArgs&;

void FontExists(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    if (GraphicsSystem* g = Graphics(e)) result = Value(g->game.fonts.Exists(a.argInt(0)) ? 1.0 : 0.0);
}
void FontName(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    if (GraphicsSystem* g = Graphics(e)) result = Value::String(g->game.fonts.Name(a.argInt(0)));
}
// Set before the lookup, so both a missing font and absent graphics still return a string.
void FontGetFontname(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    result = Value::EmptyString();
    if (GraphicsSystem* g = Graphics(e))
        if (const CFont* font = g->game.fonts.Get(a.argInt(0))) result = Value::String(font->fontName);
}

// The number getters: a stored field, -1 for a missing font.
template <int CFont::*kField>
void FontGetInt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    // Assigned before the lookup, so a missing font and absent graphics both give -1, which a flag
    // getter can tell apart from a false flag's 0.
    result = Value(-1.0);
    if (GraphicsSystem* g = Graphics(e))
        if (const CFont* font = g->game.fonts.Get(a.argInt(0)))
            result = Value(static_cast<double>(font->*kField));
}
template <bool CFont::*kField>
void FontGetFlag(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    result = Value(-1.0);
    if (GraphicsSystem* g = Graphics(e))
        if (const CFont* font = g->game.fonts.Get(a.argInt(0))) result = Value(font->*kField ? 1.0 : 0.0);
}

// Builds font from the system font named in the arguments from i on: name, size, bold,
// italic, first, last.
void FromSystemFont(GraphicsSystem& g, CFont& font, Args a, int i) {
    font.fontName = a.argString(i);
    font.size = a.argInt(i + 1);
    font.bold = a.argBool(i + 2);
    font.italic = a.argBool(i + 3);
    font.first = a.argInt(i + 4);
    font.last = a.argInt(i + 5);
    std::string error;
    BuildSystemFont(font, g.text.codePage, kMaxRuntimeSheetSide, error);
    g.text.PrepareTexture(font);
}

// Builds font from the sprite and the arguments from i on: first, prop, sep.
void FromSprite(GraphicsSystem& g, CFont& font, int sprite, Args a, int i) {
    // Get is dereferenced without a check, so callers must confirm that the sprite exists first,
    // as both callers do.
    BuildSpriteFont(font, *g.game.sprites.Get(sprite), sprite, a.argInt(i), a.argBool(i + 1),
                    a.argInt(i + 2));
    g.text.PrepareTexture(font);
}

void FontAdd(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    // Add(nullptr) only reserves a slot; the new font is fetched by index and filled in place.
    const int index = g->game.fonts.Add(nullptr);
    FromSystemFont(*g, *g->game.fonts.Get(index), a, 0);
    result = Value(static_cast<double>(index));
}

void FontAddSprite(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    const int sprite = a.argInt(0);
    // The sprite is checked before Add, so a missing sprite leaves no empty font behind.
    if (!g->game.sprites.Exists(sprite)) {
        e.errors.ReportRuntimeError(msg::kFontFromMissingSprite, false);
        return;
    }
    const int index = g->game.fonts.Add(nullptr);
    FromSprite(*g, *g->game.fonts.Get(index), sprite, a, 1);
    result = Value(static_cast<double>(index));
}

// The font a replace function names in its first argument; reported when it is missing.
CFont* FontToReplace(ScriptEngine& e, GraphicsSystem& g, Args a) {
    CFont* font = g.game.fonts.Get(a.argInt(0));
    if (!font) e.errors.ReportRuntimeError(msg::kReplaceMissingFont, false);
    return font;
}

void FontReplace(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    // Builder arguments start at 1 because argument 0 names the font being replaced.
    if (CFont* font = FontToReplace(e, *g, a)) FromSystemFont(*g, *font, a, 1);
}

void FontReplaceSprite(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    CFont* font = FontToReplace(e, *g, a);
    if (!font) return;
    const int sprite = a.argInt(1);
    // The font is checked first, so a call naming neither a font nor a sprite reports only the
    // missing font.
    if (!g->game.sprites.Exists(sprite)) {
        e.errors.ReportRuntimeError(msg::kReplaceFontFromMissingSprite, false);
        return;
    }
    FromSprite(*g, *font, sprite, a, 2);
}

void FontDelete(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& result) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    const int index = a.argInt(0);
    CFont* font = g->game.fonts.Get(index);
    if (!font) {
        e.errors.ReportRuntimeError(msg::kDeleteMissingFont, false);
        return;
    }
    // The texture is freed while font still points at live data, before Delete removes the slot.
    g->textures.Free(font->texture);
    result = Value(g->game.fonts.Delete(index) ? 1.0 : 0.0);
}

// font_name and font_get_name share FontName; the getters are instantiated once per CFont field.
constexpr FunctionRow kRows[] = {
    {"font_name", FontName, 1},
    {"font_exists", FontExists, 1},
    {"font_get_name", FontName, 1},
    {"font_get_fontname", FontGetFontname, 1},
    {"font_get_size", FontGetInt<&CFont::size>, 1},
    {"font_get_bold", FontGetFlag<&CFont::bold>, 1},
    {"font_get_italic", FontGetFlag<&CFont::italic>, 1},
    {"font_get_first", FontGetInt<&CFont::first>, 1},
    {"font_get_last", FontGetInt<&CFont::last>, 1},
    {"font_add", FontAdd, 6},
    {"font_replace", FontReplace, 7},
    {"font_add_sprite", FontAddSprite, 4},
    {"font_replace_sprite", FontReplaceSprite, 5},
    {"font_delete", FontDelete, 1},
};

} // namespace

std::span<const FunctionRow> FontFunctionRows() {
    return kRows;
}

} // namespace velto
