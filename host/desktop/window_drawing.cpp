#include "window_drawing.h"

#include "gl_probe.h"

namespace host {

DrawingChoice chooseDrawing(RendererChoice asked) {
    using engine::WindowDrawing;
    switch (asked) {
        case RendererChoice::Gpu: return {WindowDrawing::Gpu, "--renderer gpu"};
        case RendererChoice::Software: return {WindowDrawing::Software, "--renderer software"};
        case RendererChoice::Automatic: break;
    }
    GlDriver driver = probeGlDriverApart();
    if (!driver.found) return {WindowDrawing::Software, "no GL driver (" + driver.problem + ")"};
    if (isSoftwareRasterizer(driver.name))
        return {WindowDrawing::Software, "the only GL driver, \"" + driver.name + "\", renders on the CPU"};
    return {WindowDrawing::Gpu, "GL driver \"" + driver.name + "\""};
}

}  // namespace host
