// Which GL renderer names are rasterizers running on the CPU: the names real
// drivers report, GPU ones that mention LLVM among them.
#include <gtest/gtest.h>

#include "gl_probe.h"

namespace {

TEST(GlProbe, OnlyRasterizersOnTheCpuCountAsSoftware) {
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

}  // namespace
