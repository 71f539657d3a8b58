// The Java bridge: calls a static Java method by class path, name and
// signature. With a JVM attached this is real JNI; without one (the desktop
// host, tests) it calls the method the host registered under the same name.
//
//     JavaBridge::callStaticVoid("org/zevrali/game/AppActivity", "displayInterstitial");
//     JavaBridge::registerHostMethod("org/zevrali/game/AppActivity", "displayInterstitial", "()V",
//                                    [] { ... });   // the desktop host's stand-in
#pragma once

#include <jni.h>

#include <functional>
#include <string>

namespace engine {

struct JavaMethod {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;  // a local reference: the caller deletes it
    jmethodID methodId = nullptr;
};

class JavaBridge {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment, attaching the thread when needed
    // (it is detached again when the thread ends); nullptr without a JVM.
    static JNIEnv* threadEnv();

    // Looks up a static method. On failure logs one line, clears any Java
    // exception and returns false.
    static bool findStaticMethod(JavaMethod& info, const char* classPath, const char* method,
                                    const char* signature);
    // Calls a static method taking no arguments and returning void. True when
    // the call was made and did not throw.
    static bool callStaticVoid(const std::string& classPath, const std::string& method,
                                     const std::string& signature = "()V");

    // Answers callStaticVoid for exactly (classPath, method, signature)
    // while no JVM is set.
    static void registerHostMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature, std::function<void()> body);
    static void clearHostMethods();
};

}  // namespace engine
