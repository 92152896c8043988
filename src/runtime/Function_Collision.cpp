/*
 * Script built-ins that report the first instance overlapping a point, rectangle, circle, ellipse
 * or line. Each one turns its leading arguments into an RTestShape and passes the rest to FirstOf,
 * which runs FirstOverlapping and returns the found id or kNoone.
 */
#include "runtime/Function_Collision.h"

#include "runtime/Collision.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeAccess.h"

namespace velto {
namespace {

// Arguments after the shape: the object (all, an object and its descendants, or an id), the
// precise flag and notme (skip the calling instance).
void FirstOf(ScriptEngine& engine, ScriptInstance& self, const FunctionArgs& args, int at,
             const RTestShape& shape, Value& result) {
    GameRuntime* rt = RuntimeOf(engine);
    // The three trailing arguments sit right after the shape: object at `at`, precise at at+1,
    // notme at at+2; collision_circle passes at = 3 because its shape takes only x, y and r.
    const CInstance* skip = args.argBool(at + 2) ? &AsInstance(self) : nullptr;
    const CInstance* found =
        rt ? FirstOverlapping(*rt, shape, args.argInt(at), args.argBool(at + 1), skip) : nullptr;
    // With no runtime, or no match, the result is kNoone.
    result.SetReal(found ? found->id : kNoone);
}

RTestShape Shape(ShapeKind kind, const FunctionArgs& args) {
    return {kind, args.argReal(0), args.argReal(1), args.argReal(2), args.argReal(3)};
}

void collision_point(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    const double x = args.argReal(0);
    const double y = args.argReal(1);
    // A point is a shape whose two corners are the same.
    FirstOf(engine, self, args, 2, {ShapeKind::Point, x, y, x, y}, result);
}

void collision_rectangle(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&,
                         const FunctionArgs& args, Value& result) {
    FirstOf(engine, self, args, 4, Shape(ShapeKind::Rectangle, args), result);
}

void collision_circle(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    const double xc = args.argReal(0);
    const double yc = args.argReal(1);
    const double r = args.argReal(2);
    // The circle is passed as the ellipse in its bounding square: centre (10, 20) with r = 5 gives
    // corners (5, 15) and (15, 25).
    FirstOf(engine, self, args, 3, {ShapeKind::Ellipse, xc - r, yc - r, xc + r, yc + r}, result);
}

void collision_ellipse(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    FirstOf(engine, self, args, 4, Shape(ShapeKind::Ellipse, args), result);
}

void collision_line(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    FirstOf(engine, self, args, 4, Shape(ShapeKind::Line, args), result);
}

// The number in each row is the argument count the function reads, e.g. collision_point takes x, y
// plus object, precise and notme, which makes 5.
constexpr FunctionRow kCollisionFunctions[] = {
    {"collision_point", collision_point, 5},   {"collision_rectangle", collision_rectangle, 7},
    {"collision_circle", collision_circle, 6}, {"collision_ellipse", collision_ellipse, 7},
    {"collision_line", collision_line, 7},
};

} // namespace

std::span<const FunctionRow> CollisionFunctionRows() {
    return kCollisionFunctions;
}

} // namespace velto
