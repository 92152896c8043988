/*
 * Implements RuntimeGame. The constructor registers the runtime's units and a trace function, and
 * routes errors to the collecting presenter. The builder methods add objects, events and sprites
 * to the game data. Start then creates the GameRuntime, prepares every event's actions and enters
 * room 0. Run compiles and executes a program, then joins what trace collected with the errors
 * shown meanwhile. A file-scope pointer lets the plain trace function reach the trace string of
 * the most recently constructed RuntimeGame.
 */
#include "RuntimeFixture.h"

#include "script/BuiltinUnits.h"
#include "script/Code.h"

#include <charconv>
#include <cmath>

namespace velto::test {
namespace {

// Set by the constructor and cleared by the destructor; TraceFunction appends to the game it
// points at.
RuntimeGame* g_current = nullptr;

// A whole real below 1e15 in magnitude prints without decimals, so 3.0 shows as "3". The bound
// keeps the cast to long long in range. Other reals go through to_chars, so 10.5 shows as "10.5".
std::string Show(const Value& v) {
    if (v.IsString()) return std::string(v.StringPart());
    const double r = v.RealPart();
    if (r == std::floor(r) && std::fabs(r) < 1e15) return std::to_string(static_cast<long long>(r));
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.RealPart()).ptr;
    return std::string(buffer, end);
}

// An error of the interpreter without the place in the code it points at.
std::string Brief(const std::string& message) {
    // Keeps the text after the first ": " that follows the last "at position ", so "X at position
    // 4: text" becomes "text". Without either marker the message is returned unchanged.
    const std::size_t at = message.rfind("at position ");
    if (at == std::string::npos) return message;
    const std::size_t colon = message.find(": ", at);
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

// Joins the arguments with commas, then appends them and one space to the trace. Run strips the
// final space, so two calls tracing a and b give "a b".
void TraceFunction(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    std::string line;
    for (int i = 0; i < args.count(); ++i) line += (i ? "," : "") + Show(args.arg(i));
    g_current->trace += line + " ";
}

} // namespace

RuntimeGame::RuntimeGame() {
    g_current = this;
    HostUnits units;
    AddRuntimeUnits(units);
    RegisterBuiltinUnits(engine, units);
    // kAnyArgumentCount lets trace take any number of arguments, including none.
    engine.functions.Register(FunctionRow{"trace", TraceFunction, kAnyArgumentCount});
    engine.errors.presenter = &presenter;
    // One empty room becomes room 0 and the whole room order, so Start always has a room to enter.
    game.rooms.Append("room0", std::make_unique<CRoom>());
    game.roomOrder = {0};
}

RuntimeGame::~RuntimeGame() {
    rt.reset();
    // Clearing the pointer stops trace from reaching a destroyed game.
    g_current = nullptr;
}

std::int32_t RuntimeGame::Object(std::int32_t parent, std::int32_t sprite) {
    auto obj = std::make_unique<CObject>();
    obj->parentIndex = parent;
    obj->spriteIndex = sprite;
    // The name uses the count before appending, so the first object is "obj0". The index Append
    // returns is the one tests pass to Event and Add.
    const std::int32_t index = game.objects.Count();
    return game.objects.Append("obj" + std::to_string(index), std::move(obj));
}

void RuntimeGame::Event(std::int32_t object, std::int32_t kind, std::int32_t number,
                        const std::string& code) {
    // GetOrCreateEvent makes the event on first use, so repeated calls with the same kind and
    // number add actions to one event in call order.
    game.objects.Get(object)->GetOrCreateEvent(kind, number)->actions.push_back(fixture::CodeAction(code));
}

std::int32_t RuntimeGame::Sprite(int w, int h, int frames, int ox, int oy) {
    auto sprite = std::make_unique<CSprite>();
    TBitmap32 frame;
    frame.Resize(w, h);
    // Every byte is 255, so the frames are fully opaque. The full-image box from CreateMasks then
    // covers the whole frame.
    std::fill(frame.pixels.begin(), frame.pixels.end(), std::uint8_t{255});
    // All frames are copies of the same bitmap.
    sprite->images.assign(static_cast<std::size_t>(frames), frame);
    sprite->xOrigin = ox;
    sprite->yOrigin = oy;
    sprite->CreateMasks(false, kBoxFullImage, 0, kShapeRectangle, {});
    const std::int32_t index = game.sprites.Count();
    return game.sprites.Append("spr" + std::to_string(index), std::move(sprite));
}

void RuntimeGame::Start() {
    rt = std::make_unique<GameRuntime>(game, engine);
    // Every event's actions are prepared before BuildEventLists. ASSERT_TRUE stops Start at the
    // first event that fails to prepare, which is why Start returns void.
    for (std::int32_t o = 0; o < game.objects.Count(); ++o)
        for (auto& byNumber : game.objects.Get(o)->events)
            for (auto& [number, event] : byNumber) ASSERT_TRUE(rt->Actions().PrepareList(*event));
    rt->BuildEventLists();
    // The running room is built from room 0, so assignments such as room_caption leave game.rooms
    // unchanged, as the variable tests check.
    rt->runtimeRooms.push_back(std::make_unique<CRunRoom>(game, *game.rooms.Get(0)));
    rt->currentRoomIndex = 0;
    rt->currentRoom = rt->runtimeRooms.front().get();
    // Code run by the engine sees this room as its world.
    engine.world = rt->currentRoom;
}

CInstance& RuntimeGame::Add(std::int32_t object, double x, double y) {
    return *rt->AddInstance(object, x, y);
}

CInstance* RuntimeGame::Create(std::int32_t object, double x, double y) {
    return rt->CreateInstance(object, x, y);
}

std::string RuntimeGame::Run(const std::string& program, CInstance& self) {
    return Run(program, self, self);
}

std::string RuntimeGame::Run(const std::string& program, CInstance& self, CInstance& other) {
    trace.clear();
    // Messages that were already collected before this run are skipped later.
    const std::size_t shown = presenter.messages.size();
    CCode code(program, false);
    // A failed compile returns the recorded message and runs nothing.
    if (!code.Compile(engine)) return "compile error: " + engine.errors.RecordedMessage();
    Value ignored;
    // The program's own result is discarded; only trace output and errors make up the answer.
    engine.ExecuteAndReport(code, &self, &other, ignored);
    std::string out = trace;
    if (!out.empty() && out.back() == ' ') out.pop_back();
    // Each new error adds " ! " and its Brief form, so a program that traces 3 and then fails
    // gives "3 ! text".
    for (std::size_t i = shown; i < presenter.messages.size(); ++i)
        out += " ! " + Brief(presenter.messages[i]);
    return out;
}

std::string RuntimeGame::Eval(const std::string& expression, CInstance& self) {
    // Wrapping the expression in trace returns its value formatted as Show does.
    return Run("trace(" + expression + ")", self);
}

} // namespace velto::test
