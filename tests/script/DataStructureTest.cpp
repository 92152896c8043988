// Data structures as games use them: each kind's operations and edge cases, the shared value
// comparison, the grids' regions and disks, and the text form with damaged texts.

#include "ScriptTestSupport.h"

#include "data/Stream.h"
#include "script/Function_Data_Structures.h"
#include "script/Function_Math.h"
#include "script/Support_Data_Structures.h"
#include "script/VariableList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>

namespace velto::test {
namespace {

// The store behind velto::DataStructures() is reached through a free function, not through fx, so
// it outlives each fixture. Resetting it here keeps indexes and contents from leaking between
// tests.
class DataStructures : public ::testing::Test {
protected:
    // The store is reset before the rows are registered, so the first program starts with no
    // structures. The registration makes the ds_ functions callable from programs run through fx.
    DataStructures() {
        velto::DataStructures().Reset();
        fx.engine.functions.Register(DataStructureFunctionRows());
    }
    // The reset on teardown keeps structures made here out of any later test in the process.
    ~DataStructures() override { velto::DataStructures().Reset(); }

    // The trace of the program, or the message of its error.
    std::string Trace(std::string_view program) { return TraceOrMessage(fx.Run(program)); }
    // Messages shown by the error window, separated by " | ".
    std::string Shown() const {
        std::string all;
        // The separator goes only between messages, so a single message comes back unchanged and
        // no messages give an empty string.
        for (const auto& s : fx.presenter.shown) all += (all.empty() ? "" : " | ") + s.message;
        return all;
    }

    // The expected trace puts one trace() call's arguments between commas and separates successive
    // calls with spaces, as the texts below show.
    struct Case {
        const char* program;
        const char* trace;
    };
    // Each case starts without structures.
    void Cases(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            // The expected traces hold indexes that start at 0, so each case needs an empty store;
            // Reset gives each kind its numbering from 0 again.
            velto::DataStructures().Reset();
            // The program is streamed after the check, so a failing case names itself.
            EXPECT_EQ(Trace(c.program), c.trace) << c.program;
        }
    }

    // Every program in these tests runs through fx; its presenter collects the messages that Shown
    // joins.
    Fixture fx;
};

// A real that is no number, for the programs below (the language has no literal for it).
constexpr const char* kNaN = "big = 1; repeat (400) big *= 10; nan = big - big; ";

// A pop on an empty stack gives 0. After ds_queue_clear, dequeue, head and tail all return 0 and
// empty returns 1.
TEST_F(DataStructures, StacksAndQueues) {
    // In the compaction case 40 values go in and 30 come out, leaving 30 to 39. Enqueuing 40 then
    // gives size 11, head 30 and tail 40, and the sum 30 + … + 40 = 385 shows that the move lost
    // and duplicated nothing.
    Cases(
        {{R"(s = ds_stack_create(); ds_stack_push(s, 1); ds_stack_push(s, "a");
            trace(ds_stack_size(s), ds_stack_top(s), ds_stack_pop(s), ds_stack_pop(s), ds_stack_pop(s),
                  ds_stack_empty(s)))",
          R"(2,"a","a",1,0,1)"},
         {R"(q = ds_queue_create(); ds_queue_enqueue(q, 1); ds_queue_enqueue(q, 2); ds_queue_enqueue(q, "z");
            trace(ds_queue_dequeue(q), ds_queue_head(q), ds_queue_tail(q), ds_queue_size(q));
            ds_queue_clear(q); trace(ds_queue_dequeue(q), ds_queue_head(q), ds_queue_tail(q), ds_queue_empty(q)))",
          R"(1,2,"z",2 0,0,0,1)"},
         // Past 17 dequeues, once more than half the used entries are gone, the rest moves to
         // the front; the order of what remains is unchanged.
         {R"(q = ds_queue_create(); for (i = 0; i < 40; i += 1) ds_queue_enqueue(q, i);
            for (i = 0; i < 30; i += 1) ds_queue_dequeue(q);
            ds_queue_enqueue(q, 40);
            trace(ds_queue_size(q), ds_queue_head(q), ds_queue_tail(q));
            s = 0; while (!ds_queue_empty(q)) s += ds_queue_dequeue(q); trace(s))",
          "11,30,40 385"},
         // Indexes: one space per kind, the lowest free one is reused.
         {R"(a = ds_stack_create(); b = ds_stack_create(); trace(a, b, ds_list_create());
            ds_stack_destroy(a); trace(ds_stack_create(), ds_stack_create()))",
          "0,1,0 0,2"}});
}

// Insert accepts positions 0 to size and replace accepts 0 to size - 1. So insert at 4 or -1 and
// replace at 3 do nothing, leaving a, B, c. Reading position 3 or -1 gives 0, deleting position 5
// changes nothing, and find_index gives -1 for an absent value.
TEST_F(DataStructures, Lists) {
    // The mixed list sorts to -5, 10, "10", "9": reals come first, then strings bytewise, so "10"
    // precedes "9". find_index tells 10 (position 1) from "10" (position 0). In the precision case
    // the flag 0.4 sorts descending, as false would.
    Cases(
        {{R"(l = ds_list_create(); ds_list_add(l, "b"); ds_list_insert(l, 0, "a"); ds_list_insert(l, 2, "c");
            ds_list_insert(l, 4, "x"); ds_list_insert(l, -1, "x"); ds_list_replace(l, 1, "B");
            ds_list_replace(l, 3, "x"); trace(ds_list_size(l), ds_list_find_value(l, 0), ds_list_find_value(l, 1),
            ds_list_find_value(l, 2), ds_list_find_value(l, 3), ds_list_find_value(l, -1));
            ds_list_delete(l, 0); ds_list_delete(l, 5); trace(ds_list_find_value(l, 0), ds_list_find_index(l, "c"),
            ds_list_find_index(l, "a")))",
          R"(3,"a","B","c",0,0 "B",1,-1)"},
         // Positions round to nearest, ties to even.
         {R"(l = ds_list_create(); ds_list_add(l, 10); ds_list_add(l, 11); ds_list_add(l, 12);
            trace(ds_list_find_value(l, 0.5), ds_list_find_value(l, 1.5), ds_list_find_value(l, 1.6)))",
          "10,12,12"},
         // A real and a string never compare equal; a string is greater than any real.
         {R"(l = ds_list_create(); ds_list_add(l, "10"); ds_list_add(l, 10); ds_list_add(l, "9"); ds_list_add(l, -5);
            trace(ds_list_find_index(l, 10), ds_list_find_index(l, "10"));
            ds_list_sort(l, 1); trace(ds_list_find_value(l, 0), ds_list_find_value(l, 1), ds_list_find_value(l, 2),
            ds_list_find_value(l, 3)))",
          R"(1,0 -5,10,"10","9")"},
         // Equal under the precision: ascending keeps their order, descending reverses it.
         {R"(ds_set_precision(0.1); l = ds_list_create(); ds_list_add(l, 1); ds_list_add(l, 1.05);
            ds_list_add(l, 2); ds_list_sort(l, true);
            trace(ds_list_find_value(l, 0), ds_list_find_value(l, 1), ds_list_find_value(l, 2));
            ds_list_sort(l, 0.4);
            trace(ds_list_find_value(l, 0), ds_list_find_value(l, 1), ds_list_find_value(l, 2)))",
          "1,1.05,2 2,1.05,1"},
         {R"(l = ds_list_create(); for (i = 0; i < 50; i += 1) ds_list_add(l, i); ds_list_shuffle(l);
            moved = 0; for (i = 0; i < 50; i += 1) if (ds_list_find_value(l, i) != i) moved += 1;
            ds_list_sort(l, 1); same = 1; for (i = 0; i < 50; i += 1) if (ds_list_find_value(l, i) != i) same = 0;
            trace(moved > 25, same, ds_list_size(l)))",
          "1,1,50"}});
}

// The default precision is below 0.05, because 1.1 misses 1.05 until ds_set_precision(0.1). A
// precision of -0.01 still matches 1.055, which is 0.005 away, but not 1.1.
TEST_F(DataStructures, Precision) {
    // With precision 0, 1e20 + 5e7 is 5e-13 of 1e20 away and matches index 0, while + 5e8 is 5e-12
    // away and misses. 1.0000000000001 is 1e-13 from 1 and matches index 1. Against 0 the floor of
    // 1e-12 applies, so 9e-13 matches index 2 and 1.1e-12 gives -1.
    Cases(
        {{R"(l = ds_list_create(); ds_list_add(l, 1.05); trace(ds_list_find_index(l, 1.1));
            ds_set_precision(0.1); trace(ds_list_find_index(l, 1.1));
            ds_set_precision(-0.01); trace(ds_list_find_index(l, 1.1), ds_list_find_index(l, 1.055)))",
          "-1 0 -1,0"},
         // A precision of 0 compares relative to the smaller magnitude, at least 1e-12.
         {R"(ds_set_precision(0); l = ds_list_create(); ds_list_add(l, 100000000000000000000); ds_list_add(l, 1); ds_list_add(l, 0);
            trace(ds_list_find_index(l, 100000000000000000000 + 50000000),
                  ds_list_find_index(l, 100000000000000000000 + 500000000), ds_list_find_index(l, 1.0000000000001),
                  ds_list_find_index(l, 0.0000000000009), ds_list_find_index(l, 0.0000000000011)))",
          "0,-1,1,2,-1"}});
}

// Neither argument of find_next or find_previous has to be a key, and a missing neighbour gives 0.
// With keys 1, 3 and 5, find_previous(4) is 3 and find_next(0) is 1, while find_next(5) and
// find_previous(1) give 0.
TEST_F(DataStructures, Maps) {
    // With a duplicate key, delete removes only "first", and replace changes only the first equal
    // key and adds nothing for a missing one, so the size stays 2. In the last case (i * 7) mod 31
    // for i from 30 down to 1 gives each key from 1 to 30 once, since 7 and 31 are coprime; key 14
    // comes from i = 2.
    Cases(
        {{R"(m = ds_map_create(); ds_map_add(m, 3, "c"); ds_map_add(m, 5, "e"); ds_map_add(m, 1, "a");
            trace(ds_map_find_previous(m, 4), ds_map_find_next(m, 5), ds_map_find_previous(m, 9),
                  ds_map_find_next(m, 0), ds_map_find_previous(m, 1), ds_map_find_next(m, 3));
            trace(ds_map_find_first(m), ds_map_find_last(m), ds_map_find_value(m, 3), ds_map_find_value(m, 4),
                  ds_map_exists(m, 5), ds_map_exists(m, 4), ds_map_size(m)))",
          R"(3,0,5,1,0,5 1,5,"c",0,1,0,3)"},
         // A duplicate key goes after its equals; the functions act on the first of them.
         {R"(m = ds_map_create(); ds_map_add(m, 2, "first"); ds_map_add(m, 2, "second"); ds_map_add(m, 1, "one");
            trace(ds_map_find_value(m, 2)); ds_map_delete(m, 2);
            trace(ds_map_size(m), ds_map_exists(m, 2), ds_map_find_value(m, 2));
            ds_map_replace(m, 2, "new"); ds_map_replace(m, 7, "none"); ds_map_delete(m, 7);
            trace(ds_map_find_value(m, 2), ds_map_size(m)))",
          R"("first" 2,1,"second" "new",2)"},
         // Strings sort after reals, bytewise.
         {R"(m = ds_map_create(); ds_map_add(m, "b", 1); ds_map_add(m, 100, 2); ds_map_add(m, "B", 3);
            ds_map_add(m, "", 4); trace(ds_map_find_first(m), ds_map_find_next(m, 100), ds_map_find_next(m, ""),
            ds_map_find_last(m), ds_map_find_previous(m, "")))",
          R"(100,"","B","b",100)"},
         // Enough keys for the searches to halve ranges: walking with find_next sees every key
         // in order.
         {R"(m = ds_map_create(); for (i = 30; i > 0; i -= 1) ds_map_add(m, (i * 7) mod 31, i);
            k = ds_map_find_first(m); n = 1; ok = 1;
            while (ds_map_find_next(m, k) != 0) { nk = ds_map_find_next(m, k); if (nk != k + 1) ok = 0; k = nk; n += 1; }
            trace(n, ok, ds_map_find_first(m), k, ds_map_find_previous(m, 15.5), ds_map_find_value(m, 14)))",
          "30,1,1,30,15,2"}});
}

// A map large enough to span many storage blocks, added to and emptied in a scrambled order,
// holds exactly what a multimap holds (equal keys in the order added) at every step.
TEST(MapStorage, LargeMapsKeepOneSortedSequenceAcrossBlocks) {
    // CDS_Map is used directly, with the precision passed to every call that compares keys.
    CDS_Map map;
    // std::multimap keeps equal keys in insertion order and serves as the reference.
    std::multimap<double, double> model;
    const double precision = CDataStructures::kDefaultPrecision;
    // same() compares size and every entry by sorted position, exactly. The keys are whole
    // numbers, so the precision never joins two different keys.
    auto same = [&] {
        if (map.Size() != model.size()) return false;
        std::size_t i = 0;
        for (const auto& [key, value] : model) {
            // The values are the loop counter and so all differ: equal keys stored in the wrong
            // order show up as mismatched values.
            if (map.Key(i).RealPart() != key || map.ValueAt(i).RealPart() != value) return false;
            ++i;
        }
        return true;
    };
    const int n = static_cast<int>(8 * CDS_Map::kBlockSize);
    for (int i = 0; i < n; ++i) {
        // 7919 mod 257 is 209, which is coprime with the prime 257, so the keys run through all of
        // 0 to 256 in a scrambled order before any repeats.
        const double key = (i * 7919) % 257; // each key eight times
        map.Add(key, i, precision);
        model.emplace(key, i);
        // A full comparison every 500 steps keeps the test fast; the check after the loop covers
        // the final state.
        if (i % 500 == 0) {
            ASSERT_TRUE(same()) << i;
        }
    }
    ASSERT_TRUE(same());
    // -1 and 2000 lie outside every key, 0 and 256 are the lowest and highest keys, 100 is a
    // stored key and 100.5 falls between two keys. CountLess must equal the lower_bound position
    // and CountLessOrEqual the upper_bound position.
    for (double key : {-1.0, 0.0, 100.0, 100.5, 256.0, 2000.0}) {
        const auto less = static_cast<std::size_t>(std::distance(model.begin(), model.lower_bound(key)));
        const auto notGreater = static_cast<std::size_t>(std::distance(model.begin(), model.upper_bound(key)));
        EXPECT_EQ(map.CountLess(key, precision), less) << key;
        EXPECT_EQ(map.CountLessOrEqual(key, precision), notGreater) << key;
        EXPECT_EQ(map.FindFirst(key, precision).has_value(), model.count(key) > 0) << key;
    }

    // The text form holds the same sequence.
    CStream text;
    map.WriteTo(text);
    // Rewinding makes ReadFrom start at the first byte that WriteTo produced.
    text.Seek(0);
    CDS_Map back;
    ASSERT_TRUE(back.ReadFrom(text, precision));
    ASSERT_EQ(back.Size(), map.Size());
    for (std::size_t i = 0; i < map.Size(); ++i) ASSERT_EQ(back.ValueAt(i).RealPart(), map.ValueAt(i).RealPart());

    // 389 mod 257 is 132, also coprime with 257, so i visits every key again and again. Keys
    // already emptied are skipped, and the loop ends only when the model is empty.
    for (int i = 0; !model.empty(); ++i) {
        const double key = (i * 389) % 257;
        // FindFirst returns an optional position, and Erase takes that position.
        if (auto at = map.FindFirst(key, precision)) {
            map.Erase(*at);
            model.erase(model.find(key));
        }
        if (i % 500 == 0) {
            ASSERT_TRUE(same()) << i;
        }
    }
    EXPECT_TRUE(same());
    EXPECT_EQ(map.Size(), 0u);
    // After the last erase the map still accepts entries: one Add gives one entry, found with
    // value 2.
    map.Add(1, 2, precision); // usable again once empty
    EXPECT_EQ(map.ValueAt(map.FindFirst(1, precision).value()).RealPart(), 2);
}

// For both min and max, the earlier of two equal priorities wins. With a and c at 3 and b and d at
// 1, min is b and max is a; after they are deleted, d and c come next.
TEST_F(DataStructures, PriorityQueues) {
    // change_priority and delete_value on the absent "q" change nothing, and find_priority gives 0
    // for it. After a clear, delete_min and find_max return 0.
    Cases({{R"(p = ds_priority_create(); ds_priority_add(p, "a", 3); ds_priority_add(p, "b", 1);
            ds_priority_add(p, "c", 3); ds_priority_add(p, "d", 1);
            trace(ds_priority_find_min(p), ds_priority_find_max(p), ds_priority_size(p));
            trace(ds_priority_delete_min(p), ds_priority_find_min(p));
            trace(ds_priority_delete_max(p), ds_priority_find_max(p), ds_priority_size(p)))",
            R"("b","a",4 "b","d" "a","c",2)"},
           {R"(p = ds_priority_create(); ds_priority_add(p, "x", 5); ds_priority_add(p, "y", 2);
            ds_priority_change_priority(p, "x", 1); ds_priority_change_priority(p, "q", 9);
            trace(ds_priority_find_priority(p, "x"), ds_priority_find_priority(p, "q"), ds_priority_find_min(p));
            ds_priority_delete_value(p, "x"); ds_priority_delete_value(p, "q");
            trace(ds_priority_size(p), ds_priority_find_min(p));
            ds_priority_clear(p); trace(ds_priority_delete_min(p), ds_priority_find_max(p), ds_priority_empty(p)))",
            R"(1,0,"x" 1,"y" 0,0,1)"}});
}

// x runs from 0 to width - 1, so sets at x = 3 or -1 are ignored, and a get outside the grid or on
// an unset cell gives 0.
TEST_F(DataStructures, GridCells) {
    // "a" plus 7 gives 7 and 5 plus "t" gives "t", while "ab" times 2 and 7 times "x" stay as they
    // were. create(-3, 2) returns index 0 with width 0 and height 2. Resizing 2x2 to 3x1 keeps
    // (0,0) = 1 and (1,0) = 2; the new (2,0) reads 0, and (1,1), now outside, reads 0.
    Cases(
        {{R"(g = ds_grid_create(3, 2); ds_grid_set(g, 2, 1, "s"); ds_grid_set(g, 3, 0, 9); ds_grid_set(g, -1, 0, 9);
            trace(ds_grid_width(g), ds_grid_height(g), ds_grid_get(g, 2, 1), ds_grid_get(g, 0, 0),
                  ds_grid_get(g, 3, 0)))",
          R"(3,2,"s",0,0)"},
         // add: reals add, strings join, otherwise the cell becomes the value; multiply only
         // changes reals.
         {R"(g = ds_grid_create(4, 1); ds_grid_set(g, 0, 0, 2); ds_grid_set(g, 1, 0, "a"); ds_grid_set(g, 2, 0, "a");
            ds_grid_set(g, 3, 0, 5);
            ds_grid_add(g, 0, 0, 3); ds_grid_add(g, 1, 0, "b"); ds_grid_add(g, 2, 0, 7); ds_grid_add(g, 3, 0, "t");
            trace(ds_grid_get(g, 0, 0), ds_grid_get(g, 1, 0), ds_grid_get(g, 2, 0), ds_grid_get(g, 3, 0));
            ds_grid_multiply(g, 0, 0, 2); ds_grid_multiply(g, 1, 0, 2); ds_grid_multiply(g, 2, 0, "x");
            trace(ds_grid_get(g, 0, 0), ds_grid_get(g, 1, 0), ds_grid_get(g, 2, 0)))",
          R"(5,"ab",7,"t" 10,"ab",7)"},
         // Negative sizes count as 0; resizing keeps the cells that still fit.
         {R"(e = ds_grid_create(-3, 2); trace(e, ds_grid_width(e), ds_grid_height(e), ds_grid_get(e, 0, 0));
            g = ds_grid_create(2, 2); ds_grid_set(g, 0, 0, 1); ds_grid_set(g, 1, 0, 2); ds_grid_set(g, 1, 1, 3);
            ds_grid_resize(g, 3, 1); trace(ds_grid_width(g), ds_grid_height(g), ds_grid_get(g, 0, 0),
            ds_grid_get(g, 1, 0), ds_grid_get(g, 2, 0), ds_grid_get(g, 1, 1));
            ds_grid_clear(g, "c"); trace(ds_grid_get(g, 2, 0)))",
          R"(0,0,2,0 3,1,1,2,0,0 "c")"}});
}

// A failed create returns -1. A failed resize leaves grid 0 at width 2. Each failure shows one
// message, two in all.
TEST_F(DataStructures, GridTooLargeIsAnError) {
    EXPECT_EQ(Trace(R"(trace(ds_grid_create(100000, 100000));
                       g = ds_grid_create(2, 2); ds_grid_resize(g, 1000000, 1000000); trace(g, ds_grid_width(g)))"),
              "-1 0,2");
    EXPECT_EQ(Shown(), "Grid size too large. | Grid size too large.");
}

// Corners (5,5) and (-1,1) clip to x 0..2 and y 1..2, six cells of 7, for a sum of 42. The column
// add makes (0,0) 1 and (0,2) 8, and the one-cell multiply makes (2,2) 70. With only strings, max
// and min return their start values, -1e8 and 1e8. The mean divides by the real cells only: (4 -
// 2) / 2 = 1.
TEST_F(DataStructures, GridRegionsAndDisks) {
    // Radius 1 at (2,2) sets the centre and its four neighbours, a sum of 5. Radius 1.5 also
    // reaches the diagonals, about 1.41 away, which hold 0. Centre (2.5, 2) with radius 0.5 takes
    // (2,2) and (3,2). The search finds (1,2) before (2,0), so x is the outer loop, and a miss
    // gives 0, the same as x = 0.
    Cases(
        {// Corners in any order, clipped to the grid.
         {R"(g = ds_grid_create(3, 3); ds_grid_set_region(g, 5, 5, -1, 1, 7);
            trace(ds_grid_get_sum(g, 0, 0, 2, 2), ds_grid_get(g, 0, 0), ds_grid_get(g, 2, 1));
            ds_grid_add_region(g, 0, 0, 0, 2, 1); ds_grid_multiply_region(g, 2, 2, 2, 2, 10);
            trace(ds_grid_get(g, 0, 0), ds_grid_get(g, 0, 2), ds_grid_get(g, 2, 2)))",
          "42,0,7 1,8,70"},
         // Statistics read real cells only; their start values show through when there are none.
         {R"(g = ds_grid_create(2, 2); ds_grid_clear(g, "s");
            trace(ds_grid_get_max(g, 0, 0, 1, 1), ds_grid_get_min(g, 0, 0, 1, 1), ds_grid_get_mean(g, 0, 0, 1, 1),
                  ds_grid_get_sum(g, 0, 0, 1, 1));
            ds_grid_set(g, 0, 1, 4); ds_grid_set(g, 1, 1, -2);
            trace(ds_grid_get_max(g, 0, 0, 1, 1), ds_grid_get_min(g, 0, 0, 1, 1), ds_grid_get_mean(g, 0, 0, 1, 1)))",
          "-1e+08,1e+08,0,0 4,-2,1"},
         // A disk holds the cells whose offset from the centre is at most the radius.
         {R"(g = ds_grid_create(5, 5); ds_grid_set_disk(g, 2, 2, 1, 1); trace(ds_grid_get_sum(g, 0, 0, 4, 4));
            trace(ds_grid_get_disk_sum(g, 2, 2, 1.5), ds_grid_get_disk_sum(g, 2.5, 2, 0.5), ds_grid_get_disk_sum(g, 0, 0, -1));
            ds_grid_add_disk(g, 0, 0, 1.5, 2); ds_grid_multiply_disk(g, 4, 4, 0, 3);
            trace(ds_grid_get(g, 0, 0), ds_grid_get(g, 1, 1), ds_grid_get(g, 2, 2), ds_grid_get(g, 4, 4),
                  ds_grid_get_disk_max(g, 0, 0, 1), ds_grid_get_disk_min(g, 2, 2, 5), ds_grid_get_disk_mean(g, 1, 2, 0)))",
          "5 5,2,0 2,2,1,0,2,0,1"},
         // Searches scan x ascending, then y ascending.
         {R"(g = ds_grid_create(3, 3); ds_grid_set(g, 2, 0, 7); ds_grid_set(g, 1, 2, 7);
            trace(ds_grid_value_exists(g, 0, 0, 2, 2, 7), ds_grid_value_x(g, 0, 0, 2, 2, 7),
                  ds_grid_value_y(g, 0, 0, 2, 2, 7), ds_grid_value_exists(g, 0, 0, 2, 2, "7"),
                  ds_grid_value_x(g, 2, 1, 2, 2, 7));
            trace(ds_grid_value_disk_exists(g, 2, 2, 1, 7), ds_grid_value_disk_x(g, 2, 2, 1, 7),
                  ds_grid_value_disk_y(g, 2, 2, 1, 7), ds_grid_value_disk_exists(g, 0, 0, 1, 7)))",
          "1,1,2,0,0 1,1,2,0"},
         // A coordinate without an integer selects nothing.
         {(std::string(kNaN) + R"(g = ds_grid_create(2, 2); ds_grid_set_region(g, 0, 0, nan, 1, 5);
            ds_grid_set_disk(g, nan, 0, 5, 5); trace(ds_grid_get_sum(g, 0, 0, 1, 1)))")
              .c_str(),
          "0"}});
}

// Copying x 0..2 onto x 1..3 gives 1, 1, 2, 3, where a copy done in place from left to right would
// give 1, 1, 1, 1. The second copy names its corners 3 then 1 and moves x 1..3 to x 0.
TEST_F(DataStructures, GridRegionCopies) {
    // Across grids the offset counts from the unclipped corner (-1,-1). So b(0,0) lands on a(2,2),
    // giving 11, while b(1,1) would land on (3,3), outside the grid, and the sum is 90 + 1 = 91.
    // The multiply then gives a(2,2) = 11 * 5 = 55.
    Cases(
        {// Within one grid the source cells are read before any is overwritten, whichever way
         // the region moves.
         {R"(g = ds_grid_create(4, 1); for (i = 0; i < 4; i += 1) ds_grid_set(g, i, 0, i + 1);
            ds_grid_set_grid_region(g, g, 0, 0, 2, 0, 1, 0);
            trace(ds_grid_get(g, 0, 0), ds_grid_get(g, 1, 0), ds_grid_get(g, 2, 0), ds_grid_get(g, 3, 0));
            ds_grid_set_grid_region(g, g, 3, 0, 1, 0, 0, 0);
            trace(ds_grid_get(g, 0, 0), ds_grid_get(g, 1, 0), ds_grid_get(g, 2, 0), ds_grid_get(g, 3, 0)))",
          "1,1,2,3 1,2,3,3"},
         // Offsets count from the region's corner as given; cells landing outside are skipped.
         {R"(a = ds_grid_create(3, 3); b = ds_grid_create(2, 2); ds_grid_clear(b, 1); ds_grid_set(b, 1, 1, 5);
            ds_grid_clear(a, 10); ds_grid_add_grid_region(a, b, -1, -1, 1, 1, 1, 1);
            trace(ds_grid_get(a, 1, 1), ds_grid_get(a, 2, 2), ds_grid_get(a, 2, 1), ds_grid_get_sum(a, 0, 0, 2, 2));
            ds_grid_multiply_grid_region(a, b, 0, 0, 1, 1, 1, 1);
            trace(ds_grid_get(a, 1, 1), ds_grid_get(a, 2, 2)))",
          "10,11,10,91 10,55"}});
}

// Shuffles draw from the game's random generator: i then j for a list, x1, x2, y1, y2 for a
// grid, 8 swaps per element.
TEST_F(DataStructures, ShufflesFollowTheRandomSequence) {
    // The math rows provide random_set_seed. The expected orders hold only for these seeds and
    // this generator.
    fx.engine.functions.Register(MathFunctionRows());
    EXPECT_EQ(Trace(R"(random_set_seed(7); l = ds_list_create(); for (i = 0; i < 5; i += 1) ds_list_add(l, i);
                       ds_list_shuffle(l); for (i = 0; i < 5; i += 1) trace(ds_list_find_value(l, i)))"),
              "3 0 2 4 1");
    EXPECT_EQ(Trace(R"(random_set_seed(3); g = ds_grid_create(3, 2);
                       for (x = 0; x < 3; x += 1) for (y = 0; y < 2; y += 1) ds_grid_set(g, x, y, x * 10 + y);
                       ds_grid_shuffle(g); for (x = 0; x < 3; x += 1) trace(ds_grid_get(g, x, 0), ds_grid_get(g, x, 1)))"),
              "0,1 11,21 10,20");
}

// The 20 cells hold 0 to 19: a sum of 190 and a max of 19 show that no cell was lost or
// duplicated, while moved > 10 only checks that a shuffle took place.
TEST_F(DataStructures, ShuffleKeepsTheCells) {
    EXPECT_EQ(Trace(R"(g = ds_grid_create(5, 4); for (i = 0; i < 5; i += 1) for (j = 0; j < 4; j += 1)
                           ds_grid_set(g, i, j, i * 4 + j);
                       ds_grid_shuffle(g); moved = 0;
                       for (i = 0; i < 5; i += 1) for (j = 0; j < 4; j += 1) if (ds_grid_get(g, i, j) != i * 4 + j) moved += 1;
                       trace(ds_grid_get_sum(g, 0, 0, 4, 3), ds_grid_get_max(g, 0, 0, 4, 3), moved > 10))"),
              "190,19,1");
}

// The copy functions take the destination first. b receives a's 1, 2, and a's later add does not
// reach it. ds_grid_copy resizes h from 1x1 to 2x3.
TEST_F(DataStructures, CopiesAreDeepAndCopyingOntoItselfKeepsTheContent) {
    Cases(
        {{R"(a = ds_list_create(); ds_list_add(a, 1); ds_list_add(a, 2); b = ds_list_create(); ds_list_add(b, 9);
            ds_list_copy(b, a); ds_list_add(a, 3); ds_list_copy(a, a);
            trace(ds_list_size(a), ds_list_size(b), ds_list_find_value(b, 1)))",
          "3,2,2"},
         {R"(a = ds_map_create(); ds_map_add(a, "k", 1); ds_map_copy(a, a); b = ds_map_create(); ds_map_copy(b, a);
            ds_map_clear(a); trace(ds_map_size(a), ds_map_find_value(b, "k")))",
          "0,1"},
         {R"(g = ds_grid_create(2, 3); ds_grid_set(g, 1, 2, 4); ds_grid_copy(g, g); h = ds_grid_create(1, 1);
            ds_grid_copy(h, g); trace(ds_grid_width(h), ds_grid_height(h), ds_grid_get(h, 1, 2), ds_grid_get(g, 1, 2)))",
          "2,3,4,4"},
         {R"(s = ds_stack_create(); ds_stack_push(s, 1); ds_stack_copy(s, s); q = ds_queue_create();
            ds_queue_enqueue(q, 5); ds_queue_copy(q, q); p = ds_priority_create(); ds_priority_add(p, 1, 1);
            ds_priority_copy(p, p); trace(ds_stack_size(s), ds_queue_size(q), ds_priority_size(p)))",
          "1,1,1"}});
}

// Each call must return 0 and show one message. 2.5 rounds to 2, and no list 2 exists, because l
// and gone took 0 and 1. In the grid call the destination 0 exists and only the source 7 is
// missing.
TEST_F(DataStructures, MissingIndexesAreReported) {
    const char* calls[] = {
        "ds_stack_pop(3)",
        "ds_stack_destroy(-1)",
        "ds_queue_dequeue(0)",
        "ds_list_size(2.5)",
        "ds_list_add(100000000000, 1)",
        "ds_map_find_value(0, 1)",
        "ds_priority_find_min(2)",
        "ds_grid_get(nan, 0, 0)",
        "ds_list_copy(l, 5)",
        "ds_list_copy(5, l)",
        "ds_grid_add_grid_region(0, 7, 0, 0, 1, 1, 0, 0)",
        "ds_list_write(gone)",
        "ds_list_read(7, \"\")",
    };
    for (const char* call : calls) {
        velto::DataStructures().Reset();
        // The messages are cleared for each call, so Shown holds only the message of this call.
        fx.presenter.shown.clear();
        // kNaN supplies nan, l and gone serve the copy and write calls, and g makes grid 0 exist.
        const std::string program = std::string(kNaN) +
                                    "l = ds_list_create(); gone = ds_list_create(); g = ds_grid_create(2, 2);"
                                    "ds_list_destroy(gone); trace(" +
                                    call + ")";
        EXPECT_EQ(Trace(program), "0") << call;
        EXPECT_EQ(Shown(), "Data structure with index does not exist.") << call;
    }
}

// Each text is the stream written as upper-case hexadecimal, two digits per byte, fixed digit for
// digit. The read tests below reuse the list text.
TEST_F(DataStructures, TextForms) {
    Cases({{R"(l = ds_list_create(); ds_list_add(l, 5); trace(ds_list_write(l)))",
            R"("2D0100000100000000000000000000000000144000000000")"},
           {R"(s = ds_stack_create(); ds_stack_push(s, "ab"); trace(ds_stack_write(s)))",
            R"("6500000001000000010000000000000000000000020000006162")"},
           {R"(g = ds_grid_create(1, 1); ds_grid_set(g, 0, 0, -2); trace(ds_grid_write(g)))",
            R"("5902000001000000010000000000000000000000000000C000000000")"}});
}

TEST_F(DataStructures, TextsReadBackIntoEqualStructures) {
    // Each structure is filled, written, read into a fresh one and written again.
    const char* kinds[][2] = {
        {"stack", "ds_stack_push(a, 1); ds_stack_push(a, \"two\"); ds_stack_push(a, -0.5);"},
        {"queue", "ds_queue_enqueue(a, 1); ds_queue_enqueue(a, \"two\"); ds_queue_enqueue(a, 3); "
                  "ds_queue_dequeue(a);"},
        {"list", "ds_list_add(a, \"x\"); ds_list_add(a, 123456789.125);"},
        {"map", "ds_map_add(a, 2, \"b\"); ds_map_add(a, \"k\", 1); ds_map_add(a, 1, \"a\");"},
        {"priority", "ds_priority_add(a, \"v\", 3); ds_priority_add(a, 4, \"p\");"},
        {"grid", "ds_grid_set(a, 1, 0, \"c\"); ds_grid_set(a, 0, 2, 8);"},
    };
    for (const auto& [kind, fill] : kinds) {
        velto::DataStructures().Reset();
        const std::string k = kind;
        const std::string a = k == "grid" ? "ds_grid_create(2, 3)" : "ds_" + k + "_create()";
        // The grid b starts at 1x1, unlike a, so the read has to replace the size as well as the
        // cells.
        const std::string b = k == "grid" ? "ds_grid_create(1, 1)" : "ds_" + k + "_create()";
        const std::string program = "a = " + a + "; b = " + b + "; " + fill + " t = ds_" + k +
                                    "_write(a); ds_" + k + "_read(b, t); trace(ds_" + k + "_write(b) == t)";
        EXPECT_EQ(Trace(program), "1") << kind;
    }
    // A queue keeps its dequeued entries in the text; reading restores head and tail.
    EXPECT_EQ(
        Trace(
            R"(q = ds_queue_create(); ds_queue_enqueue(q, 1); ds_queue_enqueue(q, 2); ds_queue_enqueue(q, 3);
                       ds_queue_dequeue(q); t = ds_queue_write(q); r = ds_queue_create(); ds_queue_read(r, t);
                       trace(ds_queue_size(r), ds_queue_head(r), ds_queue_tail(r), ds_queue_dequeue(r)))"),
        "2,2,3,2");
    // A trailing odd digit is ignored, and lower-case digits are read.
    EXPECT_EQ(
        Trace(R"(l = ds_list_create(); ds_list_read(l, "2d0100000100000000000000000000000000144000000000F");
                       trace(ds_list_size(l), ds_list_find_value(l, 0)))"),
        "1,5");
}

// Texts come from files players can edit: a bad one leaves the structure as it was.
TEST_F(DataStructures, BadTextsLeaveTheStructureUnchanged) {
    // hex turns hand-written stream fields into a text, so a test can build texts that no
    // structure's write would produce.
    auto hex = [](auto write) {
        CStream s;
        write(s);
        return StreamToHex(s);
    };
    // value writes the three fields that each value takes in these texts: an int 0, the double and
    // an empty string.
    auto value = [](CStream& s, double x) {
        s.WriteInt(0);
        s.WriteDouble(x);
        s.WriteString("");
    };
    const std::string texts[] = {
        "ZZ",                                                             // not hexadecimal
        "2D01000001000000000000000000000000001440000000",                 // last value cut short
        hex([](CStream& s) { s.WriteInt(301), s.WriteInt(0x7FFFFFFF); }), // count beyond the bytes
        hex([](CStream& s) { s.WriteInt(301), s.WriteInt(-1); }),         // negative count
        hex([&](CStream& s) {
            // The fields are those of value() except that the first is 7 instead of 0, and the
            // reader has to reject it.
            s.WriteInt(301), s.WriteInt(1), s.WriteInt(7), s.WriteDouble(1), s.WriteString("");
        }),
        hex([&](CStream& s) { s.WriteInt(101), s.WriteInt(1), value(s, 1); }), // a stack's marker
        "2D",                                                                  // no complete marker
    };
    for (const std::string& text : texts) {
        velto::DataStructures().Reset();
        // Each text is read into the list holding 42; an unchanged list gives size 1 and value 42.
        EXPECT_EQ(Trace(R"(l = ds_list_create(); ds_list_add(l, 42); ds_list_read(l, ")" + text +
                        R"("); trace(ds_list_size(l), ds_list_find_value(l, 0)))"),
                  "1,42")
            << text;
    }
    // Queues must have 0 <= head <= tail <= length; grids a size the bytes can hold.
    const std::string queues[] = {
        hex([&](CStream& s) {
            // The three texts hold two values each and change only the three integers after 201,
            // each breaking the rule above.
            s.WriteInt(201), s.WriteInt(1), s.WriteInt(2), s.WriteInt(2), value(s, 1), value(s, 2);
        }),
        hex([&](CStream& s) {
            s.WriteInt(201), s.WriteInt(3), s.WriteInt(0), s.WriteInt(2), value(s, 1), value(s, 2);
        }),
        hex([&](CStream& s) {
            s.WriteInt(201), s.WriteInt(1), s.WriteInt(-1), s.WriteInt(2), value(s, 1), value(s, 2);
        }),
    };
    for (const std::string& text : queues) {
        velto::DataStructures().Reset();
        EXPECT_EQ(Trace(R"(q = ds_queue_create(); ds_queue_enqueue(q, 42); ds_queue_read(q, ")" + text +
                        R"("); trace(ds_queue_size(q), ds_queue_head(q)))"),
                  "1,42")
            << text;
    }
    // One value for a 2x2 grid, negative sizes, and 2^20 by 2^20, or 2^40 cells, which the bytes
    // cannot hold. The grid must keep width 1.
    const std::string grids[] = {
        hex([&](CStream& s) { s.WriteInt(601), s.WriteInt(2), s.WriteInt(2), value(s, 1); }),
        hex([&](CStream& s) { s.WriteInt(601), s.WriteInt(-2), s.WriteInt(-2); }),
        hex([&](CStream& s) { s.WriteInt(601), s.WriteInt(1 << 20), s.WriteInt(1 << 20); }),
    };
    for (const std::string& text : grids) {
        velto::DataStructures().Reset();
        EXPECT_EQ(
            Trace(R"(g = ds_grid_create(1, 1); ds_grid_read(g, ")" + text + R"("); trace(ds_grid_width(g)))"),
            "1")
            << text;
    }
    // The presenter is never cleared in this test, so an empty result means no bad text in any of
    // the three loops showed a message.
    EXPECT_EQ(Shown(), "");
}

// The keys are written out of order (5, 1, 5), all keys before all values. After the read, 1 comes
// first, find_next(1) is 5, and find_value(5) gives "five", the first of the two 5s in text order.
TEST_F(DataStructures, MapTextWithKeysOutOfOrderIsSorted) {
    CStream s;
    s.WriteInt(401);
    s.WriteInt(3);
    for (double key : {5.0, 1.0, 5.0}) WriteValue(s, key);
    for (const char* v : {"five", "one", "five again"}) WriteValue(s, Value::String(v));
    EXPECT_EQ(Trace(R"(m = ds_map_create(); ds_map_read(m, ")" + StreamToHex(s) + R"(");
                       trace(ds_map_find_first(m), ds_map_find_value(m, 1), ds_map_find_next(m, 1),
                             ds_map_find_value(m, 5), ds_map_size(m)))"),
              R"(1,"one",5,"five",3)");
}

} // namespace
} // namespace velto::test
