/*
 * Keeps a process-wide pointer to the application object constructed last; a destructor clears it
 * only if it still points to that object, so destroying a replaced one changes nothing.
 */
#include "engine/application.h"

#include "engine/base.h"

namespace engine {
namespace {

Application*& currentApplication() {
    static Application* app = nullptr;
    return app;
}

}  // namespace

Application::Application() {
    if (currentApplication()) logError("Application: a second application object replaces the first");
    currentApplication() = this;
}

Application::~Application() {
    if (currentApplication() == this) currentApplication() = nullptr;
}

Application* Application::instance() { return currentApplication(); }

}  // namespace engine
