/*
 * Checks two widgets that draw only parts of a picture: a bar that shows its left share by
 * percentage, and a label that picks one cell per character from a strip of digits. Parameterised
 * cases cover clamping and size, while the other tests use drawn() to record the draw calls and
 * compare source rects and screen corners. Expected numbers follow from the generated pictures,
 * bar.png at 200 x 10 and digits.png at 100 x 20.
 */
#include <cmath>

#include "case_names.h"
#include "engine/testing.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

using test_support::PrintTo;

struct PercentCase {
    float given;
    float kept;
};

// Makes a failing case print as "150 -> 100" instead of raw bytes.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.given << " -> " << c.kept; }

class LoadingBarPercent : public UiTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(LoadingBarPercent, IsClampedToTheBar) {
    auto* bar = ui::LoadingBar::create("bar.png");
    bar->setPercent(GetParam().given);
    EXPECT_EQ(bar->percent(), GetParam().kept);
}

// NAN needs its own case because it compares false with everything, so ordinary range checks can
// let it through; it has to end as 0, while infinity is clamped like any other large value.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingBarPercent,
                         ::testing::Values(PercentCase{-5, 0}, PercentCase{0, 0}, PercentCase{42.5f, 42.5f},
                                           PercentCase{100, 100}, PercentCase{150, 100}, PercentCase{NAN, 0},
                                           PercentCase{INFINITY, 100}));

TEST_F(UiTest, LoadingBarDrawsTheLeftPartOfItsPicture) {
    auto* bar = ui::LoadingBar::create("bar.png", 25);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(100, 50);
    scene->addChild(bar);
    EXPECT_EQ(bar->contentSize(), Size(200, 10));

    auto calls = drawn(bar);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(endsWith(calls[0].path, "/bar.png"));
    // 25 percent of the 200 wide picture is 50. With the anchor at (0, 0) the drawn part runs from
    // the position (100, 50) to (150, 60).
    EXPECT_EQ(calls[0].source, Rect(0, 0, 50, 10));
    EXPECT_EQ(calls[0].corners[0], Vec2(100, 50));
    EXPECT_EQ(calls[0].corners[3], Vec2(150, 60));

    bar->setPercent(0);
    // An empty bar issues no draw call at all, not one with zero width.
    EXPECT_TRUE(drawn(bar).empty());
    bar->setPercent(100);
    EXPECT_EQ(drawn(bar).at(0).source, Rect(0, 0, 200, 10));
}

struct AtlasSizeCase {
    std::string text;
    int itemWidth;
    int itemHeight;
    Size expected;
};

void PrintTo(const AtlasSizeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberLabelSize : public UiTest, public ::testing::WithParamInterface<AtlasSizeCase> {};

// The size comes from the text length and cell size alone: "123" with 25 x 40 cells gives 75 x 40,
// although the picture is only 20 high. Empty text has no width but keeps the cell height.
TEST_P(NumberLabelSize, IsOneCellPerCharacter) {
    const auto& c = GetParam();
    auto* atlas = ui::NumberLabel::create(c.text, "digits.png", c.itemWidth, c.itemHeight, "0");
    EXPECT_EQ(atlas->contentSize(), c.expected);
    EXPECT_EQ(atlas->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberLabelSize,
                         ::testing::Values(AtlasSizeCase{"15", 10, 20, {20, 20}}, AtlasSizeCase{"0", 10, 20, {10, 20}},
                                           AtlasSizeCase{"", 10, 20, {0, 20}},
                                           AtlasSizeCase{"123", 25, 40, {75, 40}}));

TEST_F(UiTest, NumberLabelDrawsEachDigitFromItsColumn) {
    auto* atlas = ui::NumberLabel::create("90", "digits.png", 10, 20, "0");
    atlas->setAnchorPoint({0, 0});
    scene->addChild(atlas);
    atlas->setText("709");
    EXPECT_EQ(atlas->contentSize(), Size(30, 20));

    auto calls = drawn(atlas);
    ASSERT_EQ(calls.size(), 3u);
    // The column is the character's distance from the start character: '7' - '0' = 7, times the
    // cell width 10, gives x 70. On screen the cells follow text order, so the third begins at 2 *
    // 10 = 20.
    EXPECT_EQ(calls[0].source, Rect(70, 0, 10, 20));
    EXPECT_EQ(calls[1].source, Rect(0, 0, 10, 20));
    EXPECT_EQ(calls[2].source, Rect(90, 0, 10, 20));
    EXPECT_EQ(calls[2].corners[0], Vec2(20, 0));
    EXPECT_EQ(calls[2].corners[3], Vec2(30, 20));
}

TEST_F(UiTest, NumberLabelLeavesCharactersOutsideItsPictureEmpty) {
    // ':' follows '9' and would be column 10, starting at x 100 where the picture ends; '/'
    // precedes '0' and would be column -1. Both are skipped when drawing but still count towards
    // the width of 30.
    auto* atlas = ui::NumberLabel::create("1:/", "digits.png", 10, 20, "0");
    auto calls = drawn(atlas);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].source, Rect(10, 0, 10, 20));
    EXPECT_EQ(atlas->contentSize(), Size(30, 20));
}

TEST_F(UiTest, NumberLabelWithABadItemSizeDrawsNothingAndSaysWhy) {
    std::vector<std::string> errors;
    ui::NumberLabel* atlas = nullptr;
    {
        // The capture covers only the creation, and its errors are copied out before it goes out
        // of scope.
        engine::testing::LogCapture log;
        atlas = ui::NumberLabel::create("12", "digits.png", 0, 20, "0");
        errors = log.errors();
    }
    EXPECT_TRUE(drawn(atlas).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("digits.png"), std::string::npos) << errors[0];
}

}  // namespace
