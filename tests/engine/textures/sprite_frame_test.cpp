/*
 * Builds small plist sprite sheets as text, saves them beside a generated PNG and checks what the
 * frame cache makes of them. The two string helpers nest: frame entries are joined, passed into a
 * whole plist and written under assets/res, then loaded through addSheet by a path relative to the
 * res search path. Results are read back through frameNamed, the texture cache and the captured
 * log. Each test starts from the 64 x 32 picture written in SetUp, so a rect must fit that size
 * unless the test supplies another picture.
 */
#include "files_fixture.h"

namespace engine::testing_files {
namespace {

// The frames text goes in unescaped between the inner dict tags, so it has to be complete key and
// dict pairs; an empty string leaves an empty dictionary. The first occurrence of "frames" in the
// result is the key itself, which the "no frames" case below relies on when it patches the text.
std::string plistWith(const std::string& frames, const std::string& picture = "sheet.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>)" + frames + R"(</dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>)" + picture + R"(</string>
    </dict>
</dict>
</plist>
)";
}

// The rect is pasted in as given, so callers can also produce malformed ones such as {{0,0},{8}}.
// Anything in extra lands inside the frame's own dict, after rotated.
std::string frame(const std::string& name, const std::string& rect, const std::string& extra = "") {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string>" +
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>" + extra + "</dict>\n";
}

class SpriteFrameTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // Lets the tests ask for "Loading/..." while the files lie in assets/res/Loading.
        Files::instance().addSearchPath("res");
        writePng(root_ / "assets/res/Loading/sheet.png", 64, 32);
    }
    SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
};

TEST_F(SpriteFrameTest, RegistersTheFramesOfASheetWithTheirRects) {
    // The three entries differ in form on purpose: lid.png has spaces inside its rect, and
    // tail.png uses textureRect with neither offset nor rotated. All must parse to plain rects.
    writeFile(root_ / "assets/res/Loading/Plist.plist",
              plistWith(frame("box.png", "{{0,0},{32,16}}") + frame("lid.png", "{ {32, 16}, {32, 16} }") +
                        "<key>tail.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string></dict>"));
    cache().addSheet("Loading/Plist.plist");
    ASSERT_EQ(errorCount(), 0) << allLogs();

    // The plist says only "sheet.png", so finding it as Loading/sheet.png shows that the picture
    // was looked up next to the plist.
    Texture* sheet = TextureCache::instance().cached("Loading/sheet.png");
    ASSERT_NE(sheet, nullptr);
    struct Expected {
        const char* name;
        Rect rect;
    } expected[] = {{"box.png", {0, 0, 32, 16}}, {"lid.png", {32, 16, 32, 16}}, {"tail.png", {1, 2, 3, 4}}};
    for (const auto& e : expected) {
        const SpriteFrame* found = cache().frameNamed(e.name);
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->rect, e.rect) << e.name;
        // Comparing pointers, not contents, proves that the frames share the one cached texture.
        EXPECT_EQ(found->texture.get(), sheet) << e.name;
    }

    cache().removeSheet("Loading/Plist.plist");
    for (const auto& e : expected) EXPECT_EQ(cache().frameNamed(e.name), nullptr) << e.name;
}

TEST_F(SpriteFrameTest, GivenPictureOverridesTheOneTheSheetNames) {
    writePng(root_ / "assets/other.png", 128, 128);
    // The picture named here does not exist and the rect reaches to 128, beyond the default sheet,
    // so the frame can only register if the second argument of addSheet wins.
    writeFile(root_ / "assets/res/Loading/Plist.plist", plistWith(frame("big", "{{64,64},{64,64}}"), "nothere.png"));
    cache().addSheet("Loading/Plist.plist", "other.png");
    ASSERT_NE(cache().frameNamed("big"), nullptr) << allLogs();
    EXPECT_EQ(cache().frameNamed("big")->texture->width(), 128);
}

TEST_F(SpriteFrameTest, BadSheetAddsNothingAndLogsOneLineNamingTheFile) {
    writeFile(root_ / "assets/res/Loading/broken.png", "garbage");
    // Placed ahead of the faulty entry in the mixed cases, so a loader that registered frames as
    // it went would leave "good" behind and fail the check.
    const std::string good = frame("good", "{{0,0},{8,8}}");
    // The problem text must appear in the logged line. Some cases patch valid text: "no frames"
    // turns the key into framez, and "rotated" swaps <false/> for <true/>. In "outside the
    // picture" the rect ends at 60 + 8 = 68, past the width of 64.
    struct Case {
        const char* what;
        std::string content;
        const char* problem;
    } cases[] = {
        {"not XML", "this is {{not}} xml <", "XML"},
        {"not a plist", "<html><body/></html>", "<plist>"},
        {"no frames", plistWith("").replace(plistWith("").find("frames"), 6, "framez"), "frames"},
        {"empty frames", plistWith(""), "frames"},
        {"bad rect", plistWith(good + frame("bad", "{{0,0},{8}}")), "bad"},
        {"negative rect", plistWith(good + frame("bad", "{{-1,0},{8,8}}")), "bad"},
        {"zero size", plistWith(good + frame("bad", "{{0,0},{0,8}}")), "bad"},
        {"rect without string", plistWith(good + "<key>bad</key><dict><key>frame</key><integer>3</integer></dict>"),
         "bad"},
        {"rotated", plistWith(good + frame("bad", "{{0,0},{8,8}}").replace(
                                         frame("bad", "{{0,0},{8,8}}").find("<false/>"), 8, "<true/>")),
         "rotated"},
        {"duplicate name", plistWith(good + good), "twice"},
        {"outside the picture", plistWith(good + frame("bad", "{{60,0},{8,8}}")), "outside"},
        {"missing picture", plistWith(good, "nothere.png"), "nothere.png"},
        {"broken picture", plistWith(good, "broken.png"), "broken.png"},
        {"picture outside the roots", plistWith(good, "../../../outside.png"), "outside.png"},
    };
    for (const auto& c : cases) {
        logs_.clear();
        // The same path is overwritten each round, so the checks also need a failed sheet to be
        // read afresh the next time it is added.
        writeFile(root_ / "assets/res/Loading/bad.plist", c.content);
        cache().addSheet("Loading/bad.plist");
        EXPECT_EQ(cache().frameNamed("good"), nullptr) << c.what;
        EXPECT_EQ(cache().frameNamed("bad"), nullptr) << c.what;
        // Has to be an ASSERT, because the next lines index logs_[0].
        ASSERT_EQ(errorCount(), 1) << c.what << "\n" << allLogs();
        EXPECT_NE(logs_[0].text.find("Loading/bad.plist"), std::string::npos) << c.what << ": " << logs_[0].text;
        EXPECT_NE(logs_[0].text.find(c.problem), std::string::npos) << c.what << ": " << logs_[0].text;
    }
    logs_.clear();
    cache().addSheet("Loading/nothere.plist");
    ASSERT_EQ(errorCount(), 1);
    EXPECT_NE(logs_[0].text.find("Loading/nothere.plist"), std::string::npos) << logs_[0].text;
}

TEST_F(SpriteFrameTest, RemovingASheetKeepsFramesThatAnotherSheetTookOver) {
    writeFile(root_ / "assets/res/Loading/first.plist", plistWith(frame("shared", "{{0,0},{8,8}}") +
                                                                  frame("first", "{{0,0},{4,4}}")));
    writeFile(root_ / "assets/res/Loading/second.plist", plistWith(frame("shared", "{{8,8},{8,8}}")));
    cache().addSheet("Loading/first.plist");
    cache().addSheet("Loading/second.plist");
    // Removed only after the second sheet has redefined "shared". Dropping every name listed in
    // first.plist would wrongly take that frame away too.
    cache().removeSheet("Loading/first.plist");
    EXPECT_EQ(cache().frameNamed("first"), nullptr);
    ASSERT_NE(cache().frameNamed("shared"), nullptr);
    // The rect at (8, 8) is the second sheet's; the first one had put it at (0, 0).
    EXPECT_EQ(cache().frameNamed("shared")->rect, Rect(8, 8, 8, 8));
    cache().removeSheet("Loading/second.plist");
    EXPECT_EQ(cache().frameNamed("shared"), nullptr);
}

TEST_F(SpriteFrameTest, FramesOutliveTheTextureCacheEntry) {
    writeFile(root_ / "assets/res/Loading/Plist.plist", plistWith(frame("box", "{{0,0},{8,8}}")));
    cache().addSheet("Loading/Plist.plist");
    // Takes away the cache's hold on the picture, so reading the width below works only if the
    // frame keeps its own reference to the texture.
    TextureCache::instance().removeAll();
    const SpriteFrame* box = cache().frameNamed("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->texture->width(), 64);
}

}  // namespace
}  // namespace engine::testing_files
