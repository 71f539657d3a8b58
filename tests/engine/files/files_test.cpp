/*
 * Turns names into paths through an ordered list of search folders and checks which file wins,
 * which names are refused, how whole files are read and where the writable folder ends up.
 * SearchPathTest adds a small tree to the fixture's fresh root, with some names present in more
 * than one folder, so the path returned shows which folder was used. ScopedEnv lets a test change
 * environment variables and puts the old values back afterwards. All tests work on the one Files
 * instance that the fixture resets around them.
 */
#include <cstdlib>
#include <optional>

#include "files_fixture.h"

namespace engine::testing_files {
namespace {

class SearchPathTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        Files::instance().addSearchPath("res");
        writeFile(root_ / "assets/only_root.png", "root");
        writeFile(root_ / "assets/res/only_res.png", "res");
        writeFile(root_ / "assets/both.png", "root");
        writeFile(root_ / "assets/res/both.png", "res");
        writeFile(root_ / "assets/res/image/select/01_01.png", "res");
        // Really exists next to the asset root, so a name leading here fails because it is refused
        // and not because the file is missing.
        writeFile(root_ / "outside.png", "outside");
        writeFile(root_ / "writable/screen0.png", "photo");
        // A folder with a picture's name: present on disk, yet it must not resolve as a file.
        fs::create_directories(root_ / "assets/res/folder.png");
    }
};

// Relative names with ".." are refused even when they stay inside the root: res/../both.png would
// lead to an existing file. Absolute names resolve only below the asset root or the writable
// folder.
TEST_F(SearchPathTest, ResolvesInTheFirstSearchPathHoldingTheFile) {
    const std::string r = root_.string();
    struct Case {
        std::string name;
        std::string expected;  // "" when it must not resolve
    } cases[] = {
        {"only_root.png", r + "/assets/only_root.png"},
        {"only_res.png", r + "/assets/res/only_res.png"},
        {"both.png", r + "/assets/both.png"},
        {"image/select/01_01.png", r + "/assets/res/image/select/01_01.png"},
        {"./only_res.png", r + "/assets/res/only_res.png"},
        {"missing.png", ""},
        {"", ""},
        {"folder.png", ""},
        {"../outside.png", ""},
        {"res/../both.png", ""},
        {"../../" + r.substr(1) + "/outside.png", ""},
        {r + "/assets/res/only_res.png", r + "/assets/res/only_res.png"},
        {r + "/writable/screen0.png", r + "/writable/screen0.png"},
        {r + "/outside.png", ""},
        {r + "/assets/../outside.png", ""},
        {r + "/assets/missing.png", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Files::instance().fullPath(c.name), c.expected) << "name: " << c.name;
        // exists() has to agree with fullPath(): true exactly when a path was found.
        EXPECT_EQ(Files::instance().exists(c.name), !c.expected.empty()) << "name: " << c.name;
    }
}

TEST_F(SearchPathTest, SearchPathOrderPutsTheRootFirstAndFrontPathsBeforeIt) {
    const std::string r = root_.string();
    EXPECT_EQ(Files::instance().searchPaths(), (std::vector<std::string>{r + "/assets/", r + "/assets/res/"}));

    Files::instance().addSearchPath("res");  // a repeat changes nothing
    Files::instance().addSearchPath("res", true);
    EXPECT_EQ(Files::instance().searchPaths().size(), 2u);

    writeFile(root_ / "assets/patch/both.png", "patch");
    Files::instance().addSearchPath("patch", true);
    EXPECT_EQ(Files::instance().searchPaths().front(), r + "/assets/patch/");
    // The name now lies in patch, the root and res, and the front folder wins.
    EXPECT_EQ(Files::instance().fullPath("both.png"), r + "/assets/patch/both.png");
}

TEST_F(SearchPathTest, GetContentsReadsTheWholeFileAsBytes) {
    // The length is needed because the text holds a zero byte; without it the string would end
    // after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    writeFile(root_ / "assets/res/data.bin", bytes);
    EXPECT_EQ(Files::instance().readFile("data.bin"), bytes);
    // A missing file gives no value, which keeps it apart from an empty one.
    EXPECT_EQ(Files::instance().readFile("missing.bin"), std::nullopt);
    EXPECT_EQ(Files::instance().readFile("../outside.png"), std::nullopt);
}

class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // A variable that was not set leaves old_ without a value, so the destructor removes it
        // again instead of setting it to an empty text.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~ScopedEnv() { set(old_); }
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FilesTest, WritableFolderFollowsTheEnvironmentAndIsCreated) {
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    const std::string r = root_.string();
    // An empty or relative XDG_DATA_HOME counts as not set and HOME is used. Each expected folder
    // is different, so one made for an earlier case cannot satisfy a later one.
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {r + "/xdg", r + "/home", r + "/xdg/zevrali/"},
        {std::nullopt, r + "/home", r + "/home/.local/share/zevrali/"},
        {"", r + "/home2", r + "/home2/.local/share/zevrali/"},
        {"relative/dir", r + "/home3", r + "/home3/.local/share/zevrali/"},
    };
    // An empty name drops the fixture's folder and lets the environment decide.
    Files::instance().setWritableFolder("");
    for (const auto& c : cases) {
        xdg.set(c.xdg);
        home.set(c.home);
        // Nothing is reset between cases, so the environment must be read anew on each call.
        EXPECT_EQ(Files::instance().writableFolder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }

    Files::instance().setWritableFolder(r + "/custom/deep");
    EXPECT_EQ(Files::instance().writableFolder(), r + "/custom/deep/");
    EXPECT_TRUE(fs::is_directory(r + "/custom/deep"));
    EXPECT_EQ(errorCount(), 0) << allLogs();
}

TEST_F(FilesTest, WritableFolderThatCannotBeCreatedIsReportedOnce) {
    // A plain file in the parent's place makes creating the folder fail whatever rights the user
    // has.
    writeFile(root_ / "blocker", "a file where a folder should be");
    Files::instance().setWritableFolder((root_ / "blocker/sub").string());
    EXPECT_EQ(Files::instance().writableFolder(), (root_ / "blocker/sub/").string());
    // A second call must not log again.
    Files::instance().writableFolder();
    ASSERT_EQ(errorCount(), 1);
    EXPECT_NE(logs_[0].text.find("blocker/sub/"), std::string::npos) << logs_[0].text;
}

}  // namespace
}  // namespace engine::testing_files
