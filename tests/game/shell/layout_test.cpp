// The game's folders stand in layers: each includes only itself and the
// folders below it (the kit at the bottom, the shell at the top), and no
// files include each other in a loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer of each folder of src/; a folder may include only its own files
// and those of folders of a lower layer.
const std::map<std::string, int> kLayers = {
    {"kit", 0},  {"album", 1},   {"bag", 1},  {"face", 1},
    {"breakfast", 1}, {"dressup", 2}, {"room", 2}, {"shell", 3},
};

// Every file of src/ ("face/clean_face.cpp") and the files of src/ it includes.
std::map<std::string, std::vector<std::string>> gameIncludes() {
    const fs::path src = fs::path(ZEVRALI_SOURCE_DIR) / "src";
    const std::regex include(R"re(^\s*#include\s+"([a-z_]+/[a-z_]+\.h)")re");
    std::map<std::string, std::vector<std::string>> includes;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == src) continue;
        std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::vector<std::string>& named = includes[file];
        std::smatch match;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, match, include) && fs::exists(src / match[1].str())) named.push_back(match[1]);
    }
    return includes;
}

std::string folderOf(const std::string& file) { return file.substr(0, file.find('/')); }

TEST(GameLayout, EachFolderIncludesOnlyItselfAndTheFoldersBelow) {
    auto includes = gameIncludes();
    ASSERT_TRUE(includes.count("kit/screen.h"));
    for (const auto& [file, named] : includes) {
        const std::string folder = folderOf(file);
        ASSERT_TRUE(kLayers.count(folder)) << "src/" << folder << " has no layer yet";
        for (const std::string& header : named) {
            const std::string other = folderOf(header);
            EXPECT_TRUE(other == folder || kLayers.at(other) < kLayers.at(folder)) << file << " includes " << header;
        }
    }
}

TEST(GameLayout, NoFilesIncludeEachOtherInALoop) {
    auto includes = gameIncludes();
    std::map<std::string, int> state;  // 1: on the path being walked, 2: done
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& file) {
        state[file] = 1;
        path.push_back(file);
        for (const std::string& header : includes[file]) {
            if (state[header] == 1) ADD_FAILURE() << "loop: " << ::testing::PrintToString(path) << " -> " << header;
            else if (state[header] == 0) walk(header);
        }
        path.pop_back();
        state[file] = 2;
    };
    for (const auto& [file, named] : includes)
        if (state[file] == 0) walk(file);
}

}  // namespace
