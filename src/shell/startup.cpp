// The start-up entry: the JNI load entry of the Android library, which the
// desktop host calls the same way.
#include <jni.h>

#include "engine/base.h"
#include "engine/platform.h"
#include "shell/app_delegate.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    if (vm) engine::JniHelper::setJavaVM(vm);
    engine::logDebug("main", "JNI_OnLoad: starting the game");
    // The engine keeps the application object as its single instance.
    new AppDelegate();
    return JNI_VERSION_1_4;
}
