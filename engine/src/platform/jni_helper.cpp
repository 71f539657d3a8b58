/*
 * Calls static Java methods from C++ by class path, name and JNI signature, from whichever thread
 * asks. All calls share one process-wide JavaVM pointer; while it is null, callStaticVoidMethod
 * runs a function registered under the same three strings instead. With a VM set, the call obtains
 * the thread's JNIEnv, attaching the thread if needed, looks up class and method, invokes it, and
 * turns a Java exception into a log line and a false result.
 */
#include <map>
#include <tuple>

#include "engine/base.h"
#include "engine/platform.h"

namespace engine {
namespace {

using MethodKey = std::tuple<std::string, std::string, std::string>;

// Returns a reference so that setJavaVM can assign through it. A function-local static exists from
// its first use, whatever order other static initialisers run in.
JavaVM*& javaVM() {
    static JavaVM* vm = nullptr;
    return vm;
}

std::map<MethodKey, std::function<void()>>& hostMethods() {
    static std::map<MethodKey, std::function<void()>> methods;
    return methods;
}

// Detaches a thread this module attached, when that thread ends.
struct AttachedThread {
    // Set by getEnv only after it attached the thread itself. On a thread that was already
    // attached it stays null, so the destructor leaves that attachment alone.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

std::string describe(const std::string& classPath, const std::string& method, const std::string& signature) {
    return classPath + "." + method + signature;
}

// Clears a pending exception; returns its toString(), or "" when none was pending.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return "";
    // The throwable must be fetched before the clear, and the clear must precede the lookups
    // below: JNI forbids calls such as FindClass while an exception is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() can itself throw or return null; the generic text above then stands.
        if (message && !env->ExceptionCheck()) {
            const char* chars = env->GetStringUTFChars(message, nullptr);
            if (chars) {
                text = chars;
                env->ReleaseStringUTFChars(message, chars);
            }
        }
        if (message) env->DeleteLocalRef(message);
    }
    // The lookups, toString() or the string copy may have raised a new exception; dropping it lets
    // the caller go on using JNI.
    env->ExceptionClear();
    if (objectClass) env->DeleteLocalRef(objectClass);
    env->DeleteLocalRef(thrown);
    return text;
}

bool callHostMethod(const std::string& classPath, const std::string& method, const std::string& signature) {
    auto found = hostMethods().find({classPath, method, signature});
    if (found == hostMethods().end()) {
        logError("Java bridge: no JVM and no host method " + describe(classPath, method, signature));
        return false;
    }
    found->second();
    return true;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM() = vm; }

JavaVM* JniHelper::getJavaVM() { return javaVM(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    // JNI_OK means the thread is attached already, so nothing is recorded for detaching.
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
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
    // Ties the detach to this thread's end, so later calls on it find the environment through
    // GetEnv without attaching again.
    attachedThread.vm = vm;
    return attached;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature) {
    // Resets the result first, so a failed lookup leaves no handles from an earlier one.
    info = {};
    if (!classPath || !method || !signature) {
        logError("Java bridge: class path, method name and signature are required");
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        logError("Java bridge: no JVM for " + describe(classPath, method, signature));
        return false;
    }
    jclass classID = env->FindClass(classPath);
    if (!classID) {
        std::string cause = takeException(env);
        logError("Java bridge: class " + std::string(classPath) + " not found (" + cause + ")");
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, method, signature);
    if (!methodID) {
        std::string cause = takeException(env);
        logError("Java bridge: static method " + describe(classPath, method, signature) + " not found (" + cause + ")");
        env->DeleteLocalRef(classID);
        return false;
    }
    // On success the caller takes over the local reference in classID and must delete it, as
    // callStaticVoidMethod does.
    info = {env, classID, methodID};
    return true;
}

bool JniHelper::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature) {
    // Decided before the signature check: without a VM, a function registered under "(I)V" runs,
    // while with one the same call is refused.
    if (!javaVM()) return callHostMethod(classPath, method, signature);
    // Only a method without arguments can be called without passing any.
    if (signature != "()V") {
        logError("Java bridge: " + describe(classPath, method, signature) + " is not a no-argument void method");
        return false;
    }
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, classPath.c_str(), method.c_str(), signature.c_str())) return false;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // A void call returns no status, so a pending exception is the only sign that it failed.
    std::string thrown = takeException(info.env);
    info.env->DeleteLocalRef(info.classID);
    if (thrown.empty()) return true;
    logError("Java bridge: " + describe(classPath, method, signature) + " threw " + thrown);
    return false;
}

void JniHelper::registerHostMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature, std::function<void()> body) {
    // Registering the same three strings again replaces the earlier function.
    hostMethods()[{classPath, method, signature}] = std::move(body);
}

void JniHelper::clearHostMethods() { hostMethods().clear(); }

}  // namespace engine
