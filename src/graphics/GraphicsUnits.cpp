/*
 * Fills the three graphics slots of the host unit list with lambdas that, given an engine,
 * register their function tables with engine.functions. The display slot registers eight tables in
 * a fixed order, the resource slot the resource-capture table and the font slot the font table.
 */
#include "graphics/GraphicsUnits.h"

#include "graphics/Function_Display.h"
#include "graphics/Function_Draw.h"
#include "graphics/Function_Font.h"
#include "graphics/Function_ResourceCapture.h"
#include "graphics/Function_SpriteDraw.h"
#include "graphics/Function_Surface.h"
#include "graphics/Function_Text.h"
#include "graphics/Function_Texture.h"
#include "graphics/Function_Tile.h"
#include "script/ScriptEngine.h"

namespace velto {

void AddGraphicsUnits(HostUnits& units) {
    // The lambdas capture nothing; registration happens only when the unit list runs them, not
    // here.
    units.displayFunctions = [](ScriptEngine& engine) {
        engine.functions.Register(DisplayFunctionRows());
        engine.functions.Register(DrawFunctionRows());
        engine.functions.Register(TextureFunctionRows());
        engine.functions.Register(TextFunctionRows());
        engine.functions.Register(SpriteDrawFunctionRows());
        engine.functions.Register(TileFunctionRows());
        engine.functions.Register(SurfaceFunctionRows());
        // Among the game functions these would follow game_save; they live with the surfaces
        // they draw with.
        engine.functions.Register(TransitionFunctionRows());
    };
    units.resourceFunctions = [](ScriptEngine& engine) {
        engine.functions.Register(ResourceCaptureFunctionRows());
    };
    units.fontFunctions = [](ScriptEngine& engine) { engine.functions.Register(FontFunctionRows()); };
}

} // namespace velto
