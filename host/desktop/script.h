// The script runner: plays a script of driver commands, one a line.
#pragma once

#include <iosfwd>
#include <string>

namespace engine::testing {
class Driver;
}

namespace host {

// runScript's answer when the driver was asked to stop (a signal) mid-run.
inline constexpr int kScriptStopped = -1;

// Runs every line of `script` through `driver`. Returns 0 when the script
// ran to its end, 1 after the first failed command (reported on `err` as
// "script:LINE: COMMAND: what was expected, what was found"), kScriptStopped
// when the driver's stop was requested.
int runScript(engine::testing::Driver& driver, std::istream& script, std::ostream& err);

}  // namespace host
