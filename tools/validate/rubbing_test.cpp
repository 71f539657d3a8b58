// The rubbing check on small scene files: a face with two spots and a
// target, each broken one way.
#include <gtest/gtest.h>

#include <string>

#include "engine/scenefile.h"
#include "validate/rubbing.h"

namespace {

using validate::Problem;

// The extra keys are pasted into the JSON as they stand, so each is empty or starts with a comma.
struct RubbingCase {
    const char* name;
    const char* face;     // extra keys of the face node
    const char* spot0;    // extra keys of spot a0
    const char* target;   // extra keys of the target
    const char* root;     // extra keys of the root
    bool secondSpot;
    const char* problems;  // every problem, one a line; "" for none
};

// Without extra keys a0 is centred at (230, 120) and covers x 210 to 250, y 110 to 130; a1 covers
// 280 to 320 and 150 to 170, and t 460 to 540 and 280 to 320. Extra keys come after the standard
// ones, and a repeated key such as anchor is expected to override the earlier one.
std::string document(const RubbingCase& c) {
    std::string spots = R"({"type":"node","name":"a0","position":[30,20],"size":[40,20],"anchor":[0.5,0.5])" +
                        std::string(c.spot0) + "}";
    if (c.secondSpot)
        spots += R"(,{"type":"node","name":"a1","position":[100,60],"size":[40,20],"anchor":[0.5,0.5]})";
    return R"({"format":"zevrali-scene","version":1,"root":{"type":"layer","name":"root")" + std::string(c.root) +
           R"(,"children":[{"type":"node","name":"face","position":[200,100],"size":[300,200])" + c.face +
           R"(,"children":[)" + spots + R"(]},{"type":"node","name":"t","position":[500,300],"size":[80,40],)" +
           R"("anchor":[0.5,0.5])" + c.target + "}]}}";
}

void PrintTo(const RubbingCase& c, std::ostream* os) { *os << c.name; }

class RubbingCheckTest : public ::testing::TestWithParam<RubbingCase> {};

TEST_P(RubbingCheckTest, ReportsWhatKeepsAStageFromFinishing) {
    const RubbingCase& c = GetParam();
    // Declared outside the block because the tree must be let go before the drain, while the text
    // is compared after it.
    std::string found;
    {
        engine::RefPtr<engine::Node> tree(engine::SceneLoader::loadTreeFromString(document(c), "R.csb"));
        ASSERT_NE(tree.get(), nullptr) << document(c);
        // Two opaque spots take 43 hits each, exactly 86, so a stage with one of them missing
        // falls short.
        validate::RubbingUse use{"R.csb", "face", {{{"a0", "a1"}, 86}}, {"t"}};
        for (const Problem& p : validate::checkRubbing("R.csb", tree.get(), use))
            found += validate::formatProblem(p) + "\n";
    }
    // Comes after the RefPtr has dropped its reference, so that the tree does not stay in the pool
    // for the next case.
    engine::AutoreleasePool::instance().drain();
    // The whole text is compared, so an extra problem or a different order fails too.
    EXPECT_EQ(found, c.problems);
}

// SpotScaled: 40 by 20 times 1.5 is 60 by 30 around (230, 120). FaceAnchoredAtItsMiddle: half of
// 300 by 200 moves the children by 150 and 100, so x 210 becomes 60 and y 110 becomes 10; a1 is
// left out, which keeps the list to one box but adds the line about 43 hits. SpotFaint: 34 hits
// and 43 make 77. SpotHidden has no line about hits, since a hidden spot still counts its 43.
// TargetRotated: 80 by 40 becomes 40 by 80 around (500, 300).
INSTANTIATE_TEST_SUITE_P(
    Cases, RubbingCheckTest,
    ::testing::Values(
        RubbingCase{"SpotsAndTargetWhereDrawn", "", "", "", "", true, ""},
        RubbingCase{"SpotScaled", "", R"(,"scale":1.5)", "", "", true,
                    "res/R.csb: face/a0: is rubbed at x 210 to 250, y 110 to 130 but drawn at x 200 to 260, y 105 to 135 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"},
        RubbingCase{"SpotAnchoredAtItsCorner", "", R"(,"anchor":[0,0])", "", "", true,
                    "res/R.csb: face/a0: is rubbed at x 210 to 250, y 110 to 130 but drawn at x 230 to 270, y 120 to 140 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"},
        RubbingCase{"FaceAnchoredAtItsMiddle", R"(,"anchor":[0.5,0.5])", "", "", "", false,
                    "res/R.csb: face/a0: is rubbed at x 210 to 250, y 110 to 130 but drawn at x 60 to 100, y 10 to 30 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"
                    "res/R.csb: face: the spots a0 to a1 take 43 hits before they are all gone; their stage needs 86\n"},
        RubbingCase{"SpotFaint", "", R"(,"opacity":200)", "", "", true,
                    "res/R.csb: face/a0: is drawn at opacity 200; a spot starts fully opaque (255)\n"
                    "res/R.csb: face: the spots a0 to a1 take 77 hits before they are all gone; their stage needs 86\n"},
        RubbingCase{"SpotHidden", "", R"(,"visible":false)", "", "", true,
                    "res/R.csb: face/a0: is hidden, so a child would rub what it cannot see\n"},
        RubbingCase{"SpotMissing", "", "", "", "", false,
                    "res/R.csb: face: the spots a0 to a1 take 43 hits before they are all gone; their stage needs 86\n"},
        RubbingCase{"TargetRotated", "", "", R"(,"rotation":90)", "", true,
                    "res/R.csb: t: is rubbed at x 460 to 540, y 280 to 320 but drawn at x 480 to 520, y 260 to 340 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"},
        RubbingCase{"HiddenTargetIsShownByTheScreen", "", "", R"(,"visible":false)", "", true, ""},
        RubbingCase{"RootMovedOffTheScreenOrigin", "", "", "", R"(,"position":[10,0])", true,
                    "res/R.csb: face/a0: is rubbed at x 210 to 250, y 110 to 130 but drawn at x 220 to 260, y 110 to 130 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"
                    "res/R.csb: face/a1: is rubbed at x 280 to 320, y 150 to 170 but drawn at x 290 to 330, y 150 to 170 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"
                    "res/R.csb: t: is rubbed at x 460 to 540, y 280 to 320 but drawn at x 470 to 550, y 280 to 320 "
                    "(draw it unscaled, centred on its position, on a face anchored at its corner)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
