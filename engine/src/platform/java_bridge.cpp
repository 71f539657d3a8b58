/*
 * Calls static Java methods from C++ through JNI, or registered C++ functions when no JVM has been
 * set. threadEnv yields the calling thread's environment, attaching the thread on demand and
 * arranging for it to be detached when it ends. findStaticMethod uses that to resolve a class and
 * method, and callStaticVoid makes the call and turns a thrown exception into a log line and
 * false. The JVM pointer and the host method table are process-wide and have no lock, so set them
 * before other threads use the bridge.
 */
#include <map>
#include <tuple>

#include "engine/base.h"
#include "engine/platform.h"

namespace engine {
namespace {

using MethodKey = std::tuple<std::string, std::string, std::string>;

// Returns a reference so that the setter can assign through it. As a local static it is ready even
// if called while other globals are being initialised.
JavaVM*& attachedVM() {
    static JavaVM* vm = nullptr;
    return vm;
}

std::map<MethodKey, std::function<void()>>& hostMethods() {
    static std::map<MethodKey, std::function<void()>> methods;
    return methods;
}

// Detaches a thread this module attached, when that thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its destructor runs as the thread ends. vm stays null on threads the JVM already knew, and those
// are left attached.
thread_local AttachedThread attachedThread;

std::string describe(const std::string& classPath, const std::string& method, const std::string& signature) {
    return classPath + "." + method + signature;
}

// Clears a pending exception; returns its toString(), or "" when none was pending.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return "";
    // The reference has to be fetched before the clear, which forgets the exception; the lookups
    // below must not run while one is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() may itself throw or return null; the general text then stands.
        if (message && !env->ExceptionCheck()) {
            const char* chars = env->GetStringUTFChars(message, nullptr);
            if (chars) {
                text = chars;
                env->ReleaseStringUTFChars(message, chars);
            }
        }
        if (message) env->DeleteLocalRef(message);
    }
    // Clears whatever the lookups or toString() raised, so that the caller gets the environment
    // back with nothing pending.
    env->ExceptionClear();
    if (objectClass) env->DeleteLocalRef(objectClass);
    env->DeleteLocalRef(thrown);
    return text;
}

bool callHostMethod(const std::string& classPath, const std::string& method, const std::string& signature) {
    // The three strings must match the registration exactly, as they are compared as plain text.
    auto found = hostMethods().find({classPath, method, signature});
    if (found == hostMethods().end()) {
        logError("Java bridge: no JVM and no host method " + describe(classPath, method, signature));
        return false;
    }
    found->second();
    return true;
}

}  // namespace

void JavaBridge::setJavaVM(JavaVM* vm) { attachedVM() = vm; }

JavaVM* JavaBridge::javaVM() { return attachedVM(); }

JNIEnv* JavaBridge::threadEnv() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; other errors, such as an unsupported JNI
    // version, end here.
    if (status != JNI_EDETACHED) {
        logError("Java bridge: cannot get the JNI environment (error " + std::to_string(status) + ")");
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    // Android's jni.h takes JNIEnv** here, the JDK's void**.
#ifdef __ANDROID__
    jint attachStatus = vm->AttachCurrentThread(&attached, nullptr);
#else
    jint attachStatus = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
    if (attachStatus != JNI_OK) {
        logError("Java bridge: cannot attach this thread to the JVM");
        return nullptr;
    }
    // Set only after this function attached the thread itself. Later calls on this thread then
    // succeed at GetEnv and do not attach again.
    attachedThread.vm = vm;
    return attached;
}

bool JavaBridge::findStaticMethod(JavaMethod& info, const char* classPath, const char* method,
                                    const char* signature) {
    // Emptied first, so a failed lookup leaves no handles from an earlier one.
    info = {};
    if (!classPath || !method || !signature) {
        logError("Java bridge: class path, method name and signature are required");
        return false;
    }
    JNIEnv* env = threadEnv();
    if (!env) {
        logError("Java bridge: no JVM for " + describe(classPath, method, signature));
        return false;
    }
    // JNI wants slashes in the class path, as in java/lang/Object. A failed lookup leaves an
    // exception pending, which takeException clears.
    jclass classRef = env->FindClass(classPath);
    if (!classRef) {
        std::string cause = takeException(env);
        logError("Java bridge: class " + std::string(classPath) + " not found (" + cause + ")");
        return false;
    }
    jmethodID methodId = env->GetStaticMethodID(classRef, method, signature);
    if (!methodId) {
        std::string cause = takeException(env);
        logError("Java bridge: static method " + describe(classPath, method, signature) + " not found (" + cause + ")");
        env->DeleteLocalRef(classRef);
        return false;
    }
    // The class is a local reference that the caller must delete, and like the environment it is
    // valid on this thread only.
    info = {env, classRef, methodId};
    return true;
}

bool JavaBridge::callStaticVoid(const std::string& classPath, const std::string& method,
                                     const std::string& signature) {
    // Host methods skip the signature check below, since their bodies take no arguments whatever
    // the signature says.
    if (!javaVM()) return callHostMethod(classPath, method, signature);
    // Only a method without arguments can be called without passing any.
    if (signature != "()V") {
        logError("Java bridge: " + describe(classPath, method, signature) + " is not a no-argument void method");
        return false;
    }
    JavaMethod info;
    if (!findStaticMethod(info, classPath.c_str(), method.c_str(), signature.c_str())) return false;
    info.env->CallStaticVoidMethod(info.classRef, info.methodId);
    // A Java exception does not unwind C++ code; it stays pending until taken, and would upset the
    // next JNI calls on this thread.
    std::string thrown = takeException(info.env);
    info.env->DeleteLocalRef(info.classRef);
    if (thrown.empty()) return true;
    logError("Java bridge: " + describe(classPath, method, signature) + " threw " + thrown);
    return false;
}

void JavaBridge::registerHostMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature, std::function<void()> body) {
    // Registering the same three strings again replaces the earlier body.
    hostMethods()[{classPath, method, signature}] = std::move(body);
}

void JavaBridge::clearHostMethods() { hostMethods().clear(); }

}  // namespace engine
