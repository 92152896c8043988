#include "SpriteTestImages.h"

#include "data/Sprite.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace velto {
namespace {

using Rows = std::vector<std::string>;
using test::ImageFromRows;
using test::MaskRows;

CStream Ints(std::initializer_list<int> values) {
    CStream s;
    for (int v : values) s.WriteInt(v);
    s.Seek(0);
    return s;
}

const TBox kNoManual{};

TEST(Mask, ShapesOverTheFullImage) {
    const TBitmap32 image = ImageFromRows({"#....", ".#...", "..#..", "...#.", "....#"});
    struct Case {
        int shape;
        Rows expected;
    };
    const Case cases[] = {
        {kShapePrecise, {"#....", ".#...", "..#..", "...#.", "....#"}},
        {kShapeRectangle, {"#####", "#####", "#####", "#####", "#####"}},
        // Radii 2.5: (dx^2 + dy^2) < 6.25 keeps the edge centres and cuts the corners.
        {kShapeEllipse, {".###.", "#####", "#####", "#####", ".###."}},
        {kShapeDiamond, {"..#..", ".###.", "#####", ".###.", "..#.."}},
        // A shape number that does not exist is precise.
        {7, {"#....", ".#...", "..#..", "...#.", "....#"}},
    };
    for (const Case& c : cases) {
        const TMask m = TMask::CreateFromImage(image, 0, c.shape, kNoManual, kBoxFullImage);
        EXPECT_EQ(MaskRows(m), c.expected) << "shape " << c.shape;
        EXPECT_EQ(m.bbox, (TBox{0, 0, 4, 4})) << "shape " << c.shape;
    }
    // An even box has its centre between pixels: radii 2 around (1.5, 1.5).
    const TMask even =
        TMask::CreateFromImage(test::SolidImage(4, 4, 255), 0, kShapeEllipse, kNoManual, kBoxFullImage);
    EXPECT_EQ(MaskRows(even), (Rows{".##.", "####", "####", ".##."}));
}

TEST(Mask, OnePixelBoxHalfPixelRadii) {
    const TBitmap32 image = test::SolidImage(3, 3, 0);
    for (int shape : {kShapeEllipse, kShapeDiamond, kShapeRectangle}) {
        const TMask m = TMask::CreateFromImage(image, 0, shape, TBox{1, 1, 1, 1}, kBoxManual);
        EXPECT_EQ(MaskRows(m), (Rows{"...", ".#.", "..."})) << "shape " << shape;
    }
}

TEST(Mask, BoxKinds) {
    const TBitmap32 image = ImageFromRows({"....", ".#..", "...."});
    struct Case {
        int kind;
        TBox manual;
        TBox box;
        Rows bits; // rectangle shape: the box filled
    };
    const Case cases[] = {
        {kBoxAutomatic, {}, {1, 1, 1, 1}, {"....", ".#..", "...."}},
        {kBoxFullImage, {}, {0, 0, 3, 2}, {"####", "####", "####"}},
        {kBoxManual, {1, 0, 2, 1}, {1, 0, 2, 1}, {".##.", ".##.", "...."}},
        // The manual box is cut to the picture.
        {kBoxManual, {-3, -2, 9, 1}, {0, 0, 3, 1}, {"####", "####", "...."}},
        // A kind that does not exist is automatic.
        {5, {}, {1, 1, 1, 1}, {"....", ".#..", "...."}},
    };
    for (const Case& c : cases) {
        const TMask m = TMask::CreateFromImage(image, 0, kShapeRectangle, c.manual, c.kind);
        EXPECT_EQ(m.bbox, c.box) << "kind " << c.kind;
        EXPECT_EQ(MaskRows(m), c.bits) << "kind " << c.kind;
    }
    // Manual boxes wholly beside the picture set nothing and end up on its edge.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (TBox manual : {TBox{kMax, kMax, kMax, kMax}, TBox{kMin, kMin, kMin, kMin}, TBox{6, 0, 9, 2}}) {
        for (int shape : {kShapePrecise, kShapeRectangle, kShapeEllipse, kShapeDiamond}) {
            const TMask m = TMask::CreateFromImage(image, 0, shape, manual, kBoxManual);
            EXPECT_EQ(MaskRows(m), (Rows{"....", "....", "...."})) << manual.left << " shape " << shape;
            EXPECT_GE(m.bbox.left, 0);
            EXPECT_LE(m.bbox.right, 3);
            EXPECT_LE(m.bbox.bottom, 2);
        }
    }
}

TEST(Mask, ToleranceAndTransparentPictures) {
    // Alphas 50 ('2'), 150 ('6') and 255 ('#'): a tolerance of 100 keeps the last two.
    const TBitmap32 image = ImageFromRows({"2...", ".6..", "..#2"});
    const TMask m = TMask::CreateFromImage(image, 100, kShapePrecise, kNoManual, kBoxAutomatic);
    EXPECT_EQ(MaskRows(m), (Rows{"....", ".#..", "..#."}));
    EXPECT_EQ(m.bbox, (TBox{1, 1, 2, 2}));
    // Alpha must be above the tolerance, not equal to it.
    const TMask equal = TMask::CreateFromImage(image, 150, kShapePrecise, kNoManual, kBoxAutomatic);
    EXPECT_EQ(MaskRows(equal), (Rows{"....", "....", "..#."}));

    // Nothing above the tolerance: no bits and the inverted box (w - 1, h - 1, 0, 0).
    for (int shape : {kShapePrecise, kShapeRectangle, kShapeEllipse, kShapeDiamond}) {
        const TMask empty =
            TMask::CreateFromImage(test::SolidImage(4, 3, 0), 0, shape, kNoManual, kBoxAutomatic);
        EXPECT_EQ(MaskRows(empty), (Rows{"....", "....", "...."})) << shape;
        EXPECT_EQ(empty.bbox, (TBox{3, 2, 0, 0})) << shape;
    }
}

TEST(Mask, MergePreciseCombinesWhereSizesOverlap) {
    TMask m = TMask::CreateFromImage(ImageFromRows({"#..", "...", "..."}), 0, kShapePrecise, kNoManual,
                                     kBoxAutomatic);
    // The second picture is wider: its pixel at x = 3 lies outside the shared mask.
    m.MergeImage(ImageFromRows({"...#", "..#."}), 0, kShapePrecise, kNoManual, kBoxAutomatic);
    EXPECT_EQ(MaskRows(m), (Rows{"#..", "..#", "..."}));
    // United box (0, 0)..(3, 1), kept inside the 3 x 3 mask.
    EXPECT_EQ(m.bbox, (TBox{0, 0, 2, 1}));
}

TEST(Mask, MergeGeometricDrawsAgainOverTheUnitedBox) {
    TMask rect = TMask::CreateFromImage(ImageFromRows({"#...", "....", "....", "...."}), 0, kShapeRectangle,
                                        kNoManual, kBoxAutomatic);
    rect.MergeImage(ImageFromRows({"....", "....", "..#.", "...."}), 0, kShapeRectangle, kNoManual,
                    kBoxAutomatic);
    EXPECT_EQ(MaskRows(rect), (Rows{"###.", "###.", "###.", "...."}));
    EXPECT_EQ(rect.bbox, (TBox{0, 0, 2, 2}));

    // Two single-pixel ellipses become one ellipse over both corners, not two dots.
    TMask ellipse = TMask::CreateFromImage(ImageFromRows({"#....", ".....", ".....", ".....", "....."}), 0,
                                           kShapeEllipse, kNoManual, kBoxAutomatic);
    ellipse.MergeImage(ImageFromRows({".....", ".....", ".....", ".....", "....#"}), 0, kShapeEllipse,
                       kNoManual, kBoxAutomatic);
    EXPECT_EQ(MaskRows(ellipse), (Rows{".###.", "#####", "#####", "#####", ".###."}));

    // A transparent first picture adds nothing to the box of the second.
    TMask fromEmpty =
        TMask::CreateFromImage(test::SolidImage(4, 4, 0), 0, kShapeRectangle, kNoManual, kBoxAutomatic);
    fromEmpty.MergeImage(ImageFromRows({"....", ".##.", "....", "...."}), 0, kShapeRectangle, kNoManual,
                         kBoxAutomatic);
    EXPECT_EQ(fromEmpty.bbox, (TBox{1, 1, 2, 1}));
    EXPECT_EQ(MaskRows(fromEmpty), (Rows{"....", ".##.", "....", "...."}));
}

TEST(Mask, RecordLayoutBoxOrderAndRowOrder) {
    // version, width 3, height 2, then left, right, bottom, top, then the bits row by row.
    CStream s = Ints({800, 3, 2, 1, 2, 1, 0, /*row 0*/ 0, 1, 1, /*row 1*/ 0, 0, 1, /*next*/ 42});
    TMask m;
    ASSERT_TRUE(m.ReadMask(s));
    EXPECT_EQ(m.bbox, (TBox{1, 0, 2, 1}));
    EXPECT_EQ(MaskRows(m), (Rows{".##", "..#"}));
    EXPECT_EQ(s.ReadInt(), 42);

    CStream out;
    m.WriteMask(out);
    EXPECT_EQ(out.Bytes(), std::vector<std::uint8_t>(s.Bytes().begin(), s.Bytes().end() - 4));

    // Any positive stored value is a set bit.
    CStream loose = Ints({800, 2, 1, 0, 1, 0, 0, 7, -1});
    ASSERT_TRUE(m.ReadMask(loose));
    EXPECT_EQ(MaskRows(m), (Rows{"#."}));
}

TEST(Mask, ReadClampsTheBoxIntoTheMask) {
    TMask m;
    CStream s = Ints({800, 2, 2, -5, 9, 7, -1, 1, 0, 0, 1});
    ASSERT_TRUE(m.ReadMask(s));
    EXPECT_EQ(m.bbox, (TBox{0, 0, 1, 1}));
    CStream empty = Ints({800, 0, 0, 3, 3, 3, 3});
    ASSERT_TRUE(m.ReadMask(empty));
    EXPECT_EQ(m.bbox, (TBox{}));
    EXPECT_TRUE(m.bits.empty());
    EXPECT_FALSE(m.Bit(0, 0));
}

TEST(Mask, RejectedRecords) {
    struct Case {
        const char* what;
        CStream bytes;
    };
    Case cases[] = {
        {"wrong version", Ints({799, 1, 1, 0, 0, 0, 0, 1})},
        {"negative width", Ints({800, -1, 2, 0, 0, 0, 0})},
        {"negative height", Ints({800, 2, -1, 0, 0, 0, 0})},
        {"width above the limit", Ints({800, 16385, 0, 0, 0, 0, 0})},
        {"height above the limit", Ints({800, 0, 16385, 0, 0, 0, 0})},
        {"short bits", Ints({800, 2, 2, 0, 1, 1, 0, 1, 1, 1})},
        {"huge size, few bytes", Ints({800, 16384, 16384, 0, 0, 0, 0, 1, 1})},
    };
    for (Case& c : cases) {
        TMask m;
        EXPECT_FALSE(m.ReadMask(c.bytes)) << c.what;
    }
}

} // namespace
} // namespace velto
