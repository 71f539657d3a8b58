#include "window_drawing.h"

#include "gl_driver_memory.h"
#include "gl_probe.h"

namespace host {

DrawingChoice chooseDrawing(RendererChoice asked) {
    using engine::WindowDrawing;
    switch (asked) {
        case RendererChoice::Gpu: return {WindowDrawing::Gpu, "--renderer gpu"};
        case RendererChoice::Software: return {WindowDrawing::Software, "--renderer software"};
        case RendererChoice::Automatic: break;
    }
    // The probe takes longer than a whole first frame; the last run's answer
    // holds while the display and the driver's files are the same.
    const std::string memory = glDriverMemoryFile();
    const std::string display = displayIdentity();
    std::string known;
    std::optional<GlDriver> driver = recallGlDriver(memory, display);
    if (driver) {
        known = " (known from the last run on this display)";
    } else {
        driver = probeGlDriverApart();
        rememberGlDriver(memory, display, *driver);
    }
    if (!driver->found) return {WindowDrawing::Software, "no GL driver (" + driver->problem + ")"};
    if (isSoftwareRasterizer(driver->name))
        return {WindowDrawing::Software, "the only GL driver, \"" + driver->name + "\", renders on the CPU" + known};
    return {WindowDrawing::Gpu, "GL driver \"" + driver->name + "\"" + known};
}

}  // namespace host
