/*
 * Builds a small game in memory and runs it for motion tests: a script engine with every built-in
 * unit plus the test functions hook and note, game data filled by Sprite, Object, Path and On, and
 * a runtime with one empty room made by Start. The test functions are plain callbacks, so they
 * reach the fixture through a file-level pointer that the constructor sets and the destructor
 * clears; the most recently constructed fixture receives them. Errors the engine reports are
 * stored in errors instead of being shown. Data must be added before Start, which prepares every
 * object's actions and builds the event lists once; Add and Call come after it.
 */
#include "MotionFixture.h"

#include "support/GameFixture.h"

#include <cmath>
#include <limits>

namespace velto::test {
namespace {

MotionWorld* g_world = nullptr;

void hook(ScriptEngine&, ScriptInstance& self, ScriptInstance& other, const FunctionArgs&, Value&) {
    if (g_world->hook) g_world->hook(AsInstance(self), AsInstance(other));
}

// Builds "text self other" from the first argument and both ids, e.g. note('end') run by instance
// 100001 on itself adds "end 100001 100001".
void note(ScriptEngine&, ScriptInstance& self, ScriptInstance& other, const FunctionArgs& args, Value&) {
    g_world->notes.push_back(std::string(args.argString(0)) + " " + std::to_string(self.id) + " " +
                             std::to_string(other.id));
}

constexpr FunctionRow kTestFunctions[] = {
    {"hook", hook, 0},
    {"note", note, 1},
};

} // namespace

class MotionWorld::Presenter final : public ErrorPresenter {
public:
    explicit Presenter(MotionWorld& w) : m_world(w) {}
    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        m_world.errors.emplace_back(message);
        return canIgnore ? Choice::Ignore : Choice::Abort;
    }
    void AppendToLog(std::string_view, bool) override {}
    void EndGame() override {}

private:
    MotionWorld& m_world;
};

MotionWorld::MotionWorld() : m_presenter(std::make_unique<Presenter>(*this)) {
    HostUnits units;
    AddRuntimeUnits(units);
    RegisterBuiltinUnits(engine, units);
    engine.functions.Register(kTestFunctions);
    engine.errors.presenter = m_presenter.get();
    g_world = this;
}

// The runtime is destroyed first, while g_world and the presenter still refer to this fixture.
MotionWorld::~MotionWorld() {
    rt.reset();
    g_world = nullptr;
}

// Each picture becomes one RGBA image whose width comes from its first row; only the alpha byte of
// 'x' pixels is set, so kBlock4 is a fully opaque 4 x 4 image and an empty picture gives a 0 x 0
// one. Names count up as spr0, spr1 and so on.
std::int32_t MotionWorld::Sprite(const std::vector<Picture>& frames, int xOrigin, int yOrigin,
                                  bool separate) {
    auto sprite = std::make_unique<CSprite>();
    for (const Picture& rows : frames) {
        TBitmap32 image;
        const int h = static_cast<int>(rows.size());
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        image.Resize(w, h);
        // Alpha is the fourth byte of each pixel: at x 1, y 2 of a 4-wide image its index is (2 *
        // 4 + 1) * 4 + 3 = 39.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'x')
                    image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x)) *
                                     4u +
                                 3u] = 255;
        sprite->images.push_back(std::move(image));
    }
    sprite->xOrigin = xOrigin;
    sprite->yOrigin = yOrigin;
    sprite->CreateMasks(separate, kBoxAutomatic, 0, kShapePrecise, {});
    return game.sprites.Append("spr" + std::to_string(game.sprites.Count()), std::move(sprite));
}

std::int32_t MotionWorld::Object(std::int32_t sprite, bool solid, std::int32_t parent) {
    auto obj = std::make_unique<CObject>();
    obj->spriteIndex = sprite;
    obj->solid = solid;
    obj->parentIndex = parent;
    return game.objects.Append("obj" + std::to_string(game.objects.Count()), std::move(obj));
}

std::int32_t MotionWorld::Path(const std::vector<RPathPoint>& points, bool closed) {
    auto path = std::make_unique<CPath>();
    path->closed = closed;
    path->points = points;
    path->ComputeShape();
    return game.paths.Append("pth" + std::to_string(game.paths.Count()), std::move(path));
}

// GetOrCreateEvent lets repeated calls for one event append their code as further actions, in call
// order.
void MotionWorld::On(std::int32_t obj, int kind, int number, const std::string& code) {
    game.objects.Get(obj)->GetOrCreateEvent(kind, number)->actions.push_back(fixture::CodeAction(code));
}

void MotionWorld::Start(int width, int height) {
    rt = std::make_unique<GameRuntime>(game, engine);
    CRoom templ;
    templ.width = width;
    templ.height = height;
    rt->runtimeRooms.push_back(std::make_unique<CRunRoom>(game, templ));
    room = rt->runtimeRooms.back().get();
    rt->currentRoom = room;
    rt->currentRoomIndex = 0;
    engine.world = room;
    // Null object slots are skipped; every event's action list must prepare, or the test fails
    // here.
    for (std::int32_t o = 0; o < game.objects.Count(); ++o) {
        CObject* obj = game.objects.Get(o);
        if (!obj) continue;
        for (auto& kind : obj->events)
            for (auto& [number, event] : kind) EXPECT_TRUE(rt->Actions().PrepareList(*event));
    }
    rt->BuildEventLists();
}

CInstance& MotionWorld::Add(std::int32_t obj, double x, double y) {
    return *rt->AddInstance(obj, x, y);
}

double MotionWorld::Call(CInstance& self, std::string_view expression, CInstance* other) {
    CCode code(expression, true);
    Value result;
    // A compile or run failure gives NaN, which compares unequal to any expected number.
    if (!code.Compile(engine) || !engine.Execute(code, &self, other ? other : &self, result))
        return std::numeric_limits<double>::quiet_NaN();
    return result.RealPart();
}

} // namespace velto::test
