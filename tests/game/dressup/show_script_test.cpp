// Scripts around the show give the same result however slowly the workers
// write the photo: each command finds done what a quick device would have
// done since the frame before it.
#if ZEVRALI_TEST_SCRIPTS

#include <chrono>
#include <sstream>
#include <tuple>

#include "dress_fixture.h"
#include "script.h"

namespace {

struct ShowScript {
    std::string name;
    std::string commands;
};

void PrintTo(const ShowScript& script, std::ostream* out) { *out << script.name; }

// The touch cover of the stage takes the taps at 20 20.
const ShowScript kShowScripts[] = {
    {"three_taps_then_the_replay_button",
     "tap showBtn\n"
     "tap 20 20\ntap 20 20\ntap 20 20\n"
     "expect visible agian\n"},
    {"a_shot_in_the_frame_after_the_show",
     "tap showBtn\n"
     "shot stage.png\n"
     "expect file screen0.png\n"},
    {"the_photo_is_on_disk_at_the_next_command",
     "tap showBtn\n"
     "expect file screen0.png\n"
     "expect hidden agian\n"
     "frames 1\n"
     "expect visible agian\n"},
    {"a_press_and_release_wait_as_a_tap_does",
     "tap showBtn\n"
     "press 20 20\nrelease\n"
     "expect visible agian\n"},
};

using Case = std::tuple<ShowScript, int>;

class DressShowScriptTest : public DressTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        engine::testing::delayBackgroundJobs(std::chrono::milliseconds(0));
        DressTest::TearDown();
    }
};

TEST_P(DressShowScriptTest, GivesTheSameResultAtAnyWorkerSpeed) {
    const auto& [script, delayMs] = GetParam();
    startDressing();
    // The pictures the screen reads ahead come at full speed; only the show's work is slowed.
    driver().wait(1);
    engine::testing::delayBackgroundJobs(std::chrono::milliseconds(delayMs));
    // The shot is written where the script runs.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dataDir_);
    std::istringstream commands(script.commands);
    std::ostringstream errors;
    const int status = host::runScript(driver(), commands, errors);
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0) << errors.str();
}

INSTANTIATE_TEST_SUITE_P(Cases, DressShowScriptTest,
                         ::testing::Combine(::testing::ValuesIn(kShowScripts), ::testing::Values(0, 300)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return caseName(std::get<0>(info.param).name) + "_worker_" +
                                    std::to_string(std::get<1>(info.param)) + "ms_late";
                         });

}  // namespace

#endif
