// The game's start-up entry, the one the Android activity reaches through
// the library load; the desktop host calls it the same way.
#pragma once

#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
