#include "graphics/GraphicsUnits.h"

#include "graphics/Function_Display.h"
#include "graphics/Function_Draw.h"
#include "graphics/Function_Font.h"
#include "graphics/Function_SpriteDraw.h"
#include "graphics/Function_Text.h"
#include "graphics/Function_Texture.h"
#include "script/ScriptEngine.h"

namespace velto {

void AddGraphicsUnits(HostUnits& units) {
    units.displayFunctions = [](ScriptEngine& engine) {
        engine.functions.Register(DisplayFunctionRows());
        engine.functions.Register(DrawFunctionRows());
        engine.functions.Register(TextureFunctionRows());
        engine.functions.Register(TextFunctionRows());
        engine.functions.Register(SpriteDrawFunctionRows());
        //   tiles, surfaces
    };
    units.fontFunctions = [](ScriptEngine& engine) { engine.functions.Register(FontFunctionRows()); };
}

} // namespace velto
