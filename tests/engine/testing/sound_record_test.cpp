// The driver keeps the record of started sounds only when asked for it, so a
// long headless run holds none.
#include "driver_fixture.h"

#include "engine/audio.h"

namespace engine::testing_test {
namespace {

TEST_F(DriverTest, TheSoundRecordIsKeptOnlyWhenTheDriverIsAskedForIt) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        testing::DriverOptions options;
        options.assetRoot = assetDir;
        options.recordSounds = asked;
        testing::Driver driver(options);
        EXPECT_EQ(AudioEngine::instance().recordLimit(), asked ? testing::kSoundRecordLimit : 0u);
    }
    EXPECT_EQ(AudioEngine::instance().recordLimit(), 0u) << "the driver leaves no record switched on";
}

}  // namespace
}  // namespace engine::testing_test
