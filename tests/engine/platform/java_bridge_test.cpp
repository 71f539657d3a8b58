/*
 * Calls static Java methods through JavaBridge, once with a real JVM and once with functions
 * registered in its place. JavaBridgeTest hands the bridge a JVM shared by the whole process and
 * uses a probe class that counts the calls reaching it; HostBridgeTest takes the JVM away. The JVM
 * pointer and the registered functions are static state of the bridge, so the fixtures set them up
 * and clear them around the tests. Log lines are counted too: successful calls stay silent and
 * each failure adds one line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base.h"
#include "engine/platform.h"
#include "engine/testing.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro and Clang through __has_feature. The test of
// the latter is nested, because a compiler without it could not parse the expression.
#define BRIDGE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIDGE_TEST_ASAN 1
#endif
#endif
#ifdef BRIDGE_TEST_ASAN
// The JVM uses SIGSEGV for its own null checks and never frees its heap.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }
#endif

using engine::JavaBridge;
using engine::JavaMethod;

namespace {

// JNI wants slashes, not dots, in class names.
constexpr const char* kProbe = "org/zevrali/probe/BridgeProbe";

// A process can create one JVM only; every test shares it.
JavaVM* sharedJvm() {
    // The function runs once, on first use, and its result is kept. A failed start is kept as null
    // too and not tried again, so the tests that need the JVM all fail in SetUp().
    static JavaVM* vm = [] {
        // The options point into this string, so it has to live until the JVM has been created.
        std::string classPath = std::string("-Djava.class.path=") + BRIDGE_PROBE_CLASSPATH;
        // With -Xrs the JVM leaves signals such as SIGINT and SIGTERM to the process.
        JavaVMOption options[2] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                   {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

using engine::testing::LogCapture;

class JavaBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sharedJvm(), nullptr) << "cannot start a JVM";
        JavaBridge::setJavaVM(sharedJvm());
        env_ = JavaBridge::threadEnv();
        ASSERT_NE(env_, nullptr);
    }
    void TearDown() override {
        // Takes the JVM away from the bridge only; the JVM itself runs on for later tests.
        JavaBridge::setJavaVM(nullptr);
        JavaBridge::clearHostMethods();
    }
    // Reads the counter through plain JNI, so the bridge is not checked with its own calls. The
    // counter lives as long as the JVM and grows from test to test, which is why tests compare it
    // with an earlier reading. Gives -1 if the class cannot be found.
    int interstitialCalls() {
        jclass probe = env_->FindClass(kProbe);
        EXPECT_NE(probe, nullptr);
        if (!probe) return -1;
        jfieldID field = env_->GetStaticFieldID(probe, "interstitialCalls", "I");
        int calls = env_->GetStaticIntField(probe, field);
        // This native thread does not return to Java after the test, so the JVM would not release
        // the local reference on its own soon.
        env_->DeleteLocalRef(probe);
        return calls;
    }
    // Belongs to the thread that ran SetUp(); JNI does not allow its use on another one.
    JNIEnv* env_ = nullptr;
    LogCapture log_;
};

TEST_F(JavaBridgeTest, StaticVoidCallReachesJava) {
    int before = interstitialCalls();
    EXPECT_TRUE(JavaBridge::callStaticVoid(kProbe, "displayInterstitial", "()V"));
    // Without a signature "()V" is assumed, so this reaches the same method.
    EXPECT_TRUE(JavaBridge::callStaticVoid(kProbe, "displayInterstitial"));
    EXPECT_EQ(interstitialCalls(), before + 2);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(JavaBridgeTest, MethodInfoCallsLikeTheAdvertisementBridge) {
    int before = interstitialCalls();
    JavaMethod info;
    ASSERT_TRUE(JavaBridge::findStaticMethod(info, kProbe, "displayInterstitial", "()V"));
    EXPECT_EQ(info.env, env_);
    info.env->CallStaticVoidMethod(info.classRef, info.methodId);
    // The class reference in a successful lookup is the caller's to release.
    info.env->DeleteLocalRef(info.classRef);
    EXPECT_EQ(interstitialCalls(), before + 1);
}

TEST_F(JavaBridgeTest, ThreadNotYetAttachedIsAttachedForTheCall) {
    int before = interstitialCalls();
    bool called = false;
    // A failed ASSERT in here ends only the lambda. If that happens before the call, called stays
    // false and the check after join() fails.
    std::thread worker([&] {
        JavaVM* vm = JavaBridge::javaVM();
        void* env = nullptr;
        ASSERT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_EDETACHED);
        called = JavaBridge::callStaticVoid(kProbe, "displayInterstitial");
        // The call leaves the thread attached, so later calls on it find an environment.
        ASSERT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
    });
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(interstitialCalls(), before + 1);
}

TEST_F(JavaBridgeTest, FailedLookupsLogOneLineAndLeaveNoPendingException) {
    // named is the part of the lookup that the log line has to mention: the class, the method or
    // the signature, whichever does not match.
    struct Case { const char* classPath; const char* method; const char* signature; const char* named; };
    const Case cases[] = {
        {"org/zevrali/probe/Missing", "displayInterstitial", "()V", "org/zevrali/probe/Missing"},
        {kProbe, "displayBanner", "()V", "displayBanner"},
        {kProbe, "displayInterstitial", "(I)V", "(I)V"},
        {kProbe, "instanceOnly", "()V", "instanceOnly"},
    };
    int before = interstitialCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
        log_.clear();
        JavaMethod info;
        EXPECT_FALSE(JavaBridge::findStaticMethod(info, c.classPath, c.method, c.signature));
        EXPECT_EQ(info.classRef, nullptr);
        // A failed JNI lookup raises a Java exception, and most JNI calls are forbidden while one
        // is pending, so the bridge has to clear it.
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_FALSE(JavaBridge::callStaticVoid(c.classPath, c.method, c.signature));
        EXPECT_FALSE(env_->ExceptionCheck());
        // One line from the lookup and one from the call; the text of the first is examined.
        ASSERT_EQ(log_.lines().size(), 2u);
        EXPECT_NE(log_.lines()[0].text.find(c.named), std::string::npos) << log_.lines()[0].text;
    }
    EXPECT_EQ(interstitialCalls(), before);
}

TEST_F(JavaBridgeTest, JavaExceptionIsClearedAndLogged) {
    EXPECT_FALSE(JavaBridge::callStaticVoid(kProbe, "failing"));
    EXPECT_FALSE(env_->ExceptionCheck());
    ASSERT_EQ(log_.lines().size(), 1u);
    // The text comes from the Java exception, so its message has to reach the log.
    EXPECT_NE(log_.lines()[0].text.find("probe refused"), std::string::npos) << log_.lines()[0].text;
    // The bridge still works after the exception.
    EXPECT_TRUE(JavaBridge::callStaticVoid(kProbe, "displayInterstitial"));
}

TEST_F(JavaBridgeTest, JvmTakesPrecedenceOverHostMethods) {
    int hostCalls = 0;
    // Registered under exactly the class, name and signature called below, so only the presence of
    // the JVM can decide who answers.
    JavaBridge::registerHostMethod(kProbe, "displayInterstitial", "()V", [&] { ++hostCalls; });
    int before = interstitialCalls();
    EXPECT_TRUE(JavaBridge::callStaticVoid(kProbe, "displayInterstitial"));
    EXPECT_EQ(hostCalls, 0);
    EXPECT_EQ(interstitialCalls(), before + 1);
}

class HostBridgeTest : public testing::Test {
protected:
    // Set here as well, so these tests do not depend on what ran before them.
    void SetUp() override { JavaBridge::setJavaVM(nullptr); }
    void TearDown() override { JavaBridge::clearHostMethods(); }
    LogCapture log_;
};

TEST_F(HostBridgeTest, RegisteredMethodAnswersExactlyItsClassNameAndSignature) {
    int calls = 0;
    JavaBridge::registerHostMethod("org/zevrali/game/AppActivity", "displayInterstitial", "()V", [&] { ++calls; });
    EXPECT_TRUE(JavaBridge::callStaticVoid("org/zevrali/game/AppActivity", "displayInterstitial"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log_.lines().empty());

    struct Case { const char* classPath; const char* method; const char* signature; };
    // Each entry differs from the registration in one part: the class, the case of a letter in the
    // name, or the signature.
    const Case misses[] = {
        {"org/zevrali/game/Other", "displayInterstitial", "()V"},
        {"org/zevrali/game/AppActivity", "displayinterstitial", "()V"},
        {"org/zevrali/game/AppActivity", "displayInterstitial", "(I)V"},
    };
    for (const Case& c : misses) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
        log_.clear();
        EXPECT_FALSE(JavaBridge::callStaticVoid(c.classPath, c.method, c.signature));
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].text.find(std::string(c.classPath) + "." + c.method + c.signature), std::string::npos);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, NewRegistrationReplacesAndClearRemoves) {
    int first = 0, second = 0;
    JavaBridge::registerHostMethod("a/B", "m", "()V", [&] { ++first; });
    JavaBridge::registerHostMethod("a/B", "m", "()V", [&] { ++second; });
    EXPECT_TRUE(JavaBridge::callStaticVoid("a/B", "m"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    JavaBridge::clearHostMethods();
    EXPECT_FALSE(JavaBridge::callStaticVoid("a/B", "m"));
    // The one line is from the call after clearing; replacing a registration is not logged.
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(HostBridgeTest, MethodInfoWithoutJvmFailsWithOneLine) {
    JavaMethod info;
    EXPECT_FALSE(JavaBridge::findStaticMethod(info, "a/B", "m", "()V"));
    // Asking for an environment without a JVM logs nothing, so the single line counted next is
    // from the lookup.
    EXPECT_EQ(JavaBridge::threadEnv(), nullptr);
    EXPECT_EQ(log_.lines().size(), 1u);
}

}  // namespace
