// The cost of a game step with many moving instances: every instance runs a step event of a
// few lines (a place_meeting test against solid walls and a turn), moves by its speed and
// direction, and two kinds of instances raise collision events with each other.
//
// Prints, for 1,000, 10,000 and 20,000 instances, the steps per second and the time of a step
// split into events, motion and collisions, and how the cost grows against 1,000 instances.
// Times are processor time of the running thread, so a busy machine does not distort them.
// The goal is at least 60 steps per second with 10,000 instances.
//
// usage: RuntimeBench [steps, default 100] [--plain] [--no-code]
//        --plain walks the whole instance list for every search (no collision grid), for
//        comparison; --no-code leaves the step events out and the collision events empty,
//        which shows the share of the motion and collision code alone.

#include "data/GameData.h"
#include "runtime/Collision.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeUnits.h"
#include "runtime/StepEvents.h"
#include "script/BuiltinUnits.h"
#include "script/Random.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>

using namespace velto;

namespace {

// Object indexes of the scene.
enum : std::int32_t { kWall = 0, kAnt = 1, kBug = 2 };

// The step event of both movers: look ahead, turn away from walls, keep inside the room.
constexpr const char* kStepCode = R"(
if (place_meeting(x + hspeed, y + vspeed, 0)) {
    direction += 180 + random(60) - 30;
}
if (x < 8 || y < 8 || x > room_width - 16 || y > room_height - 16) {
    direction = point_direction(x, y, room_width / 2, room_height / 2);
}
)";
// Ants flee from the bugs they meet.
constexpr const char* kAntMeetsBug = "direction = point_direction(other.x, other.y, x, y);";

TBitmap32 Disc(int size) {
    TBitmap32 image;
    image.Resize(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                              static_cast<std::size_t>(x)) *
                                 4u +
                             3u] = 255;
        }
    return image;
}

std::int32_t AddSprite(CGameData& game, TBitmap32 image, int origin) {
    auto sprite = std::make_unique<CSprite>();
    sprite->images.push_back(std::move(image));
    sprite->xOrigin = sprite->yOrigin = origin;
    sprite->CreateMasks(false, kBoxAutomatic, 0, kShapePrecise, {});
    return game.sprites.Append("spr" + std::to_string(game.sprites.Count()), std::move(sprite));
}

std::int32_t AddObject(CGameData& game, std::int32_t sprite, bool solid) {
    auto obj = std::make_unique<CObject>();
    obj->spriteIndex = sprite;
    obj->solid = solid;
    return game.objects.Append("obj" + std::to_string(game.objects.Count()), std::move(obj));
}

// Counts the errors the game code reports; a benchmark whose code fails measures nothing.
class CountingPresenter final : public ErrorPresenter {
public:
    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        if (++count == 1) std::printf("  error: %.*s\n", static_cast<int>(message.size()), message.data());
        return canIgnore ? Choice::Ignore : Choice::Abort;
    }
    void AppendToLog(std::string_view, bool) override {}
    void EndGame() override {}
    int count = 0;
};

struct Timing {
    double events = 0, motion = 0, collisions = 0;
    double Total() const { return events + motion + collisions; }
};

// Processor time of this thread: other programs on a busy machine do not count.
double Now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Options {
    int steps = 100;
    bool plain = false;
    bool noCode = false;
};

Timing Run(int movers, const Options& options) {
    CGameData game;
    TBitmap32 block;
    block.Resize(16, 16);
    for (std::size_t i = 3; i < block.pixels.size(); i += 4) block.pixels[i] = 255;
    AddObject(game, AddSprite(game, std::move(block), 0), true);
    const std::int32_t disc = AddSprite(game, Disc(8), 4);
    AddObject(game, disc, false);
    AddObject(game, disc, false);
    for (const std::int32_t o : {kAnt, kBug})
        game.objects.Get(o)
            ->GetOrCreateEvent(ev_step, ev_step_normal)
            ->actions.push_back(fixture::CodeAction(kStepCode));
    game.objects.Get(kAnt)
        ->GetOrCreateEvent(ev_collision, kBug)
        ->actions.push_back(fixture::CodeAction(options.noCode ? "" : kAntMeetsBug));

    ScriptEngine engine;
    HostUnits units;
    AddRuntimeUnits(units);
    RegisterBuiltinUnits(engine, units);
    CountingPresenter presenter;
    engine.errors.presenter = &presenter;
    GameRuntime rt(game, engine);
    // About 400 square pixels per mover, so that the crowd is as dense at every size.
    const int side = static_cast<int>(std::sqrt(400.0 * movers));
    CRoom templ;
    templ.width = templ.height = side;
    rt.runtimeRooms.push_back(std::make_unique<CRunRoom>(game, templ));
    CRunRoom& room = *rt.runtimeRooms.back();
    rt.currentRoom = &room;
    rt.currentRoomIndex = 0;
    engine.world = &room;
    if (options.plain) room.collisionGrid.minInstances = static_cast<std::size_t>(-1);
    for (std::int32_t o = 0; o < game.objects.Count(); ++o)
        for (auto& kind : game.objects.Get(o)->events)
            for (auto& entry : kind)
                if (!rt.Actions().PrepareList(*entry.second)) std::exit(1);
    rt.BuildEventLists();

    GameRandom().SetSeed(1);
    const auto randomBelow = [](double n) { return GameRandom().NextBelow(n); };
    // Walls: one every 400 pixels of each border, and scattered blocks, one per 50 movers.
    for (int p = 0; p < side; p += 16) {
        rt.AddInstance(kWall, p, 0);
        rt.AddInstance(kWall, p, side - 16);
        rt.AddInstance(kWall, 0, p);
        rt.AddInstance(kWall, side - 16, p);
    }
    for (int i = 0; i < movers / 50; ++i)
        rt.AddInstance(kWall, 16 + randomBelow(side - 48), 16 + randomBelow(side - 48));
    for (int i = 0; i < movers; ++i) {
        CInstance* m =
            rt.AddInstance(i % 2 ? kBug : kAnt, 24 + randomBelow(side - 48), 24 + randomBelow(side - 48));
        m->SetDirection(randomBelow(360));
        m->SetSpeed(1 + randomBelow(3));
    }

    Timing t;
    for (int s = 0; s < options.steps; ++s) {
        for (const auto& inst : room.instances) {
            inst->xprevious = inst->x;
            inst->yprevious = inst->y;
            inst->path_positionprevious = inst->path_position;
        }
        const auto t0 = Now();
        if (!options.noCode) rt.DispatchEvent(ev_step, ev_step_normal);
        const auto t1 = Now();
        MoveInstances(rt);
        const auto t2 = Now();
        RaiseCollisionEvents(rt);
        const auto t3 = Now();
        room.RemoveDestroyed();
        t.events += t1 - t0;
        t.motion += t2 - t1;
        t.collisions += t3 - t2;
    }
    if (presenter.count) std::printf("  %d errors\n", presenter.count);
    t.events /= options.steps;
    t.motion /= options.steps;
    t.collisions /= options.steps;
    return t;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            options.plain = true;
        else if (std::strcmp(argv[i], "--no-code") == 0)
            options.noCode = true;
        else
            options.steps = std::max(1, std::atoi(argv[i]));
    }
    std::printf("%s%s, %d steps each, processor time\n", options.plain ? "plain walks" : "collision grid",
                options.noCode ? ", no event code" : "", options.steps);
    std::printf("%10s %12s %12s %12s %12s %10s\n", "instances", "steps/s", "events ms", "motion ms",
                "collide ms", "cost x");
    double base = 0;
    for (const int n : {1000, 10000, 20000}) {
        const Timing t = Run(n, options);
        if (n == 1000) base = t.Total();
        std::printf("%10d %12.1f %12.3f %12.3f %12.3f %10.2f\n", n, 1 / t.Total(), t.events * 1e3,
                    t.motion * 1e3, t.collisions * 1e3, t.Total() / base);
        std::fflush(stdout);
    }
    return 0;
}
