// Which GL renderer names are rasterizers running on the CPU: the names real
// drivers report, GPU ones that mention LLVM among them. The driver's answer
// kept from the last run, and when it no longer holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gl_driver_memory.h"
#include "gl_probe.h"
#include "temporary_folder.h"

namespace {

TEST(GlProbe, OnlyRasterizersOnTheCpuCountAsSoftware) {
    // Layered drivers name the renderer beneath them in brackets, so zink and D3D12 alone decide
    // nothing. "LLVM" does not either, as the AMD entry shows, and an empty name counts as
    // hardware.
    const struct {
        const char* name;
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", "softpipe", true},
        {"zink on lavapipe", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"old Mesa swrast", "Software Rasterizer", true},
        {"SwiftShader", "Google SwiftShader", true},
        {"WSL without a GPU", "D3D12 (Microsoft Basic Render Driver)", true},
        {"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD, naming LLVM", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA", "NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        {"virgl on a host GPU", "virgl (Mesa Intel(R) Xe Graphics (TGL GT2))", false},
        {"WSL with a GPU", "D3D12 (NVIDIA GeForce RTX 3060)", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(host::isSoftwareRasterizer(c.renderer), c.software) << c.name;
}

// Files standing in for a driver's libraries, in a folder of their own.
class GlDriverMemory : public testing::Test {
protected:
    // Also called by hand between cases, so it has to restore everything a case may have changed:
    // both library files and the driver's description.
    void SetUp() override {
        // Without this reset a second call would append the same two libraries again.
        driver_ = {};
        for (const char* name : {"libGLX_mesa.so.0", "swrast_dri.so"}) {
            std::ofstream(dir_ / name) << "driver code";
            driver_.libraries.push_back((dir_ / name).string());
        }
        driver_.found = true;
        driver_.name = "llvmpipe (LLVM 15.0.6, 256 bits)";
        // The folders cache/zevrali do not exist yet, so remembering a driver has to create them.
        file_ = (dir_ / "cache/zevrali/gl-driver").string();
    }
    TemporaryFolder folder_{"gl-memory"};
    // Initialised from folder_, so it must be declared after it.
    const std::filesystem::path dir_ = folder_.path();
    std::string file_;
    host::GlDriver driver_;
};

TEST_F(GlDriverMemory, HoldsForTheSameDisplayAndUnchangedDriverFiles) {
    ASSERT_TRUE(host::rememberGlDriver(file_, "video=x11 DISPLAY=:0", driver_));
    auto recalled = host::recallGlDriver(file_, "video=x11 DISPLAY=:0");
    ASSERT_TRUE(recalled);
    EXPECT_TRUE(recalled->found);
    EXPECT_EQ(recalled->name, driver_.name);
    EXPECT_EQ(recalled->libraries, driver_.libraries);
}

TEST_F(GlDriverMemory, IsForgottenWhenTheDisplayOrADriverFileChanges) {
    // Each case alters one thing between remembering and recalling: the display asked for, or one
    // of the library files.
    const struct {
        const char* name;
        std::function<void(const host::GlDriver&)> change;
        const char* display;
    } cases[] = {
        {"another display", [](const host::GlDriver&) {}, "video=x11 DISPLAY=:1"},
        {"a file rewritten", [](const host::GlDriver& d) { std::ofstream(d.libraries[1]) << "a newer driver"; },
         "video=x11 DISPLAY=:0"},
        {"a file touched",
         [](const host::GlDriver& d) {
             // Content and size stay the same, so the changed modification time alone has to make
             // the memory invalid.
             std::filesystem::last_write_time(d.libraries[0], std::filesystem::last_write_time(d.libraries[0]) +
                                                                 std::chrono::seconds(1));
         },
         "video=x11 DISPLAY=:0"},
        {"a file gone", [](const host::GlDriver& d) { std::filesystem::remove(d.libraries[0]); }, "video=x11 DISPLAY=:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have rewritten or removed a library, so each one starts from fresh
        // files.
        SetUp();
        ASSERT_TRUE(host::rememberGlDriver(file_, "video=x11 DISPLAY=:0", driver_));
        c.change(driver_);
        EXPECT_FALSE(host::recallGlDriver(file_, c.display));
        TearDown();
    }
}

TEST_F(GlDriverMemory, ABrokenOrMissingFileOrADriverNotFoundIsNeverRecalled) {
    host::GlDriver none;
    none.problem = "no GL";
    // A driver that was not found is refused and leaves no file behind, which the next check
    // relies on.
    EXPECT_FALSE(host::rememberGlDriver(file_, "d", none));
    EXPECT_FALSE(host::recallGlDriver(file_, "d")) << "nothing written";
    ASSERT_TRUE(host::rememberGlDriver(file_, "d", driver_));
    std::string whole;
    {
        // The inner block closes the reader before the file is rewritten below.
        std::ifstream in(file_);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The cuts leave an empty file, half a file, and one that lacks just its last entry. If
    // "renderer" were no longer in the format, rfind would give npos, the whole file would be
    // written back and the check would fail.
    for (size_t cut : {size_t(0), whole.size() / 2, whole.rfind("renderer")}) {
        // The temporary stream closes at the end of the statement, so the shortened text is on
        // disk before it is read.
        std::ofstream(file_, std::ios::trunc) << whole.substr(0, cut);
        EXPECT_FALSE(host::recallGlDriver(file_, "d")) << "cut at " << cut;
    }
    // The display matches, so the refusal has to come from the library line.
    std::ofstream(file_, std::ios::trunc) << "display d\nlibrary nonsense\nrenderer x\n";
    EXPECT_FALSE(host::recallGlDriver(file_, "d"));
}

}  // namespace
