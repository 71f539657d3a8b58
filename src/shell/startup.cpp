// The start-up entry: the JNI load entry of the Android library, which the
// desktop host calls the same way.
#include <jni.h>

#include "engine/base.h"
#include "engine/platform.h"
#include "shell/game.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    if (vm) engine::JavaBridge::setJavaVM(vm);
    engine::logDebug("main", "JNI_OnLoad: starting the game");
    // The engine keeps the application object as its single instance.
    new Game();
    return JNI_VERSION_1_4;
}
