#include "graphics/GraphicsUnits.h"

#include "graphics/Function_Display.h"
#include "graphics/Function_Draw.h"
#include "graphics/Function_SpriteDraw.h"
#include "graphics/Function_Texture.h"
#include "graphics/Function_Tile.h"
#include "script/ScriptEngine.h"

namespace velto {

void AddGraphicsUnits(HostUnits& units) {
    units.displayFunctions = [](ScriptEngine& engine) {
        engine.functions.Register(DisplayFunctionRows());
        engine.functions.Register(DrawFunctionRows());
        engine.functions.Register(TextureFunctionRows());
        //   fonts and text
        engine.functions.Register(SpriteDrawFunctionRows());
        engine.functions.Register(TileFunctionRows());
        //   surfaces
    };
}

} // namespace velto
