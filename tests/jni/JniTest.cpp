// The JNI layer and the Android host on a real JVM: the game's host calls
// reach the Java host activity with their arguments and results, a missing
// method (or one of another signature, or one that throws) is skipped, no
// local reference is left behind, and each native method the Java side calls
// has its effect on the game.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdNetwork.h"
#include "common/EngineFixture.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Globals.h"
#include "host/CommanBridge.h"
#include "host/HostActivity.h"
#include "platform/jni/JniCalls.h"
#include "platform/jni/JniStrings.h"
#include "program/android/AndroidHost.h"

// The test program is its own JNI library: System.loadLibrary("quillimar")
// in the Java stand-in finds this and the exported natives in the program.
extern "C" JNIEXPORT jint JNI_OnLoad_quillimar(JavaVM*, void*) {
    // For a library linked into the program, the JVM looks for this function with the library's
    // name at its end, and accepts it only if it reports version 1.8 or later.
    return JNI_VERSION_1_8;
}

namespace {

using platform::jni::utf16FromUtf8;

// Everything the JVM prints (its -Xcheck:jni warnings among it).
std::string& jvmOutput() {
    // The string is created on first use, so it is ready whenever the JVM first prints.
    static std::string text;
    return text;
}

// Takes the place of the JVM's own vfprintf and collects the text instead of printing it. One
// message keeps at most 1023 characters. The value returned is the full length, as vfprintf's
// would be.
jint captureJvmOutput(FILE*, const char* format, va_list args) {
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    jvmOutput() += line;
    return n;
}

// One JVM per process (a process cannot start a second one), with JNI
// checking on, so a local reference left behind is reported.
JavaVM* theJvm() {
    // The lambda runs once, on the first call, and its result is kept even when it is null. A JVM
    // that failed to start is therefore not tried again, and SetUp fails in each test.
    static JavaVM* vm = [] {
        // The first option points into this string, so it has to live until the JVM has been
        // created.
        std::string classPath = std::string("-Djava.class.path=") + QUILLIMAR_JAVA_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option this JVM does not know makes the start fail instead of being passed over, so
        // the checking the tests depend on cannot be dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The JNIEnv received here belongs to the calling thread and is not kept; SetUp asks for
        // it again. The cast on null gives both returns the same type, which the lambda needs.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

// Each test runs with the AndroidHost installed over the one shared JVM and a Java class that
// records the calls it receives. Values in that class last as long as the JVM, so SetUp empties
// its record and sets its answers every time.
class JniTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(theJvm(), nullptr) << "the JVM did not start";
        // This works because the thread that starts the JVM is attached to it, and the tests run
        // on that same thread.
        ASSERT_EQ(theJvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8), JNI_OK);
        isShareRunning = false;
        isMusicOn = true;
        isSoundOn = true;
        engine::Settings::getInstance().loadText(
            "[applovin]\nsdk_key = applovin-secret-key\n[startapp]\nid = 201234567\n", "quillimar.conf");
        program::installAndroidHost(theJvm());
        hostClass = env->FindClass(QUILLIMAR_TEST_HOST_CLASS);
        ASSERT_NE(hostClass, nullptr);
        // Throws away calls left from an earlier test. It needs `hostClass`, so it comes after the
        // lookup.
        takeCalls();
        setField("connected", true);
        setField("applovinShows", true);
        setField("startAppShows", false);
    }
    void TearDown() override {
        // SetUp may have stopped before the class was found, and then there is no reference to
        // release.
        if (hostClass) env->DeleteLocalRef(hostClass);
        isShareRunning = false;
        ads::resetAdNetwork();
        EngineFixture::TearDown();
    }

    // Returns the text in UTF-16, as Java holds it, and releases the reference, so the caller must
    // not use `s` afterwards. Null becomes "<null>", which keeps it apart from an empty string.
    std::u16string javaText(jstring s) {
        if (!s) return u"<null>";
        // The length counts UTF-16 units, so a character outside the basic plane takes two. jchar
        // and char16_t are both 16 bits wide, which lets the region be copied straight in.
        std::u16string out(static_cast<size_t>(env->GetStringLength(s)), u'\0');
        env->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
        env->DeleteLocalRef(s);
        return out;
    }
    jstring javaString(const std::string& utf8) { return platform::jni::newJavaString(env, utf8); }
    // The calls the Java host recorded since the last time, one a line.
    std::u16string takeCalls() {
        // Asking also empties the record, so each check sees only the calls made since the one
        // before.
        jmethodID m = env->GetStaticMethodID(hostClass, "takeCalls", "()Ljava/lang/String;");
        return javaText(static_cast<jstring>(env->CallStaticObjectMethod(hostClass, m)));
    }
    void setField(const char* name, bool value) {
        jfieldID f = env->GetStaticFieldID(hostClass, name, "Z");
        env->SetStaticBooleanField(hostClass, f, value ? JNI_TRUE : JNI_FALSE);
    }
    // Java calls the native method `name` (on a thread of its own when asked).
    std::u16string callNative(const std::string& name, bool otherThread) {
        jmethodID m =
            env->GetStaticMethodID(hostClass, otherThread ? "callNativeOnAnotherThread" : "callNative",
                                   "(Ljava/lang/String;)Ljava/lang/String;");
        jstring arg = javaString(name);
        auto result = static_cast<jstring>(env->CallStaticObjectMethod(hostClass, m, arg));
        env->DeleteLocalRef(arg);
        EXPECT_FALSE(env->ExceptionCheck());
        // Describing the exception also clears it, so the JNI calls in javaText below are allowed
        // again.
        if (env->ExceptionCheck()) env->ExceptionDescribe();
        return javaText(result);
    }

    JNIEnv* env = nullptr;
    jclass hostClass = nullptr;
};

TEST_F(JniTest, EachCallReachesTheJavaHostWithItsArgument) {
    CommanBridge& bridge = *CommanBridge::getInstance();
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // The path holds accented letters and an emoji. The emoji is a surrogate pair in UTF-16, and
    // JNI's modified UTF-8 writes it differently from standard UTF-8, so a plain byte hand-over
    // would garble it.
    const std::string photo = "/sdcard/Pictures/Ünïcödé 🎉 Saved_Image.png";
    const std::vector<Case> cases = {
        {[&] { bridge.showExitDialog(); }, "showExitPop"},
        {[&] { bridge.showLoadingBar(); }, "showLoadingBar"},
        {[&] { bridge.showNetworkErrorMessage(); }, "showNetworkErrorMessage"},
        {[&] { bridge.SharePhotoPakageComplate(photo); }, "sharePhoto " + photo},
        {[&] { bridge.openShareGameLink("https://play.google.com/store/apps/details?id=x&r=1"); },
         "ShareGameLink https://play.google.com/store/apps/details?id=x&r=1"},
        {[&] { bridge.openShareGameLink(""); }, "ShareGameLink "},
    };
    for (const Case& c : cases) {
        c.call();
        // Comparing the whole record also proves that each operation made one call and no more.
        // The empty link must arrive as an empty string, leaving just the space after the name.
        EXPECT_EQ(takeCalls(), utf16FromUtf8(c.line)) << c.line;
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniTest, AThreadTheVmDoesNotKnowIsAttachedForTheCall) {
    bool connected = false;
    // A std::thread is not attached to the JVM, so the host has to attach it before it can call
    // Java.
    std::thread other([&connected] {
        connected = host::activity().isConnected();
        host::activity().sharePhoto("/tmp/from another thread.png");
    });
    // The join comes before the checks, so `connected` and the record are read only after both
    // calls are done.
    other.join();
    EXPECT_TRUE(connected);
    EXPECT_EQ(takeCalls(), u"isConnected\nsharePhoto /tmp/from another thread.png");
}

TEST_F(JniTest, BooleanCallsReturnTheJavaHostsAnswer) {
    struct Case {
        const char* field;
        std::function<bool()> call;
        const char* method;
    };
    const std::vector<Case> cases = {
        {"connected", [] { return CommanBridge::getInstance()->isInternetConnected(); }, "isConnected"},
        {"applovinShows", [] { return host::activity().showApplovinRewardAd(); }, "showApplovinRewardAd"},
        {"startAppShows", [] { return host::activity().showStartAppRewardAd(); }, "showStartAppRewardAd"},
    };
    for (const Case& c : cases) {
        // Trying both answers rules out a call that returns a fixed value.
        for (bool answer : {true, false}) {
            setField(c.field, answer);
            EXPECT_EQ(c.call(), answer) << c.method;
            EXPECT_EQ(takeCalls(), utf16FromUtf8(c.method));
        }
    }
}

TEST_F(JniTest, AMissingMethodIsSkippedAndABooleanThenIsFalse) {
    // BareActivity: missing methods, others of another signature, two that throw.
    for (const char* className : {QUILLIMAR_TEST_BARE_CLASS, "com/quillimar/game/NoSuchActivity"}) {
        SCOPED_TRACE(className);
        // The second class does not exist, so every method lookup on it has nothing to start from;
        // this too must end in a skipped call.
        platform::jni::StaticMethods host(className);
        for (const host::HostMethod& m : host::kHostMethods) {
            SCOPED_TRACE(m.name);
            // The signature picks the form of the call: "()Z" returns a boolean, "()V" takes
            // nothing, and the others in the table are called with one string.
            const std::string signature = m.signature;
            if (signature == "()Z") {
                EXPECT_FALSE(host.callBoolean(m.name, m.signature));
            } else if (signature == "()V") {
                host.callVoid(m.name, m.signature);
            } else {
                host.callVoid(m.name, m.signature, "/tmp/x.png");
            }
            // Checked after each method, because most JNI functions must not be called while an
            // exception is pending.
            EXPECT_FALSE(env->ExceptionCheck()) << "no Java exception is left pending";
        }
    }
    EXPECT_TRUE(logged("host: showApplovinRewardAd threw; ignored"));
    EXPECT_TRUE(logged("host: showLoadingBar threw; ignored"));
    EXPECT_EQ(takeCalls(), u"") << "nothing reached the real host class";
}

TEST_F(JniTest, NoLocalReferenceIsLeftBehind) {
    // -Xcheck:jni warns once this thread holds more local references than
    // it planned for (a few dozen); a call that leaked one would pass that.
    jvmOutput().clear();
    // One reference left per round would add up to 100, well past the few dozen that bring the
    // warning.
    for (int i = 0; i < 100; ++i) {
        host::HostActivity& h = host::activity();
        h.showApplovinRewardAd();
        h.showStartAppRewardAd();
        h.isConnected();
        h.showNetworkErrorMessage();
        h.showExitPop();
        h.showLoadingBar();
        h.sharePhoto("/tmp/Saved_Image.png");
        h.ShareGameLink("https://example.org");
        // The bare class is called as well, so a call that does not reach the real host is held to
        // the same rule.
        platform::jni::StaticMethods(QUILLIMAR_TEST_BARE_CLASS).callBoolean("isConnected", "()Z");
    }
    takeCalls();
    EXPECT_EQ(jvmOutput().find("local ref"), std::string::npos) << jvmOutput();
}

// A native callback may come from any Java thread, so it must only leave work for the main thread.
// Each case therefore checks twice: right after the call nothing has changed, and after one step
// the effect is there.
TEST_F(JniTest, EachNativeCallbackHasItsEffectOnTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> expectEffect;
    };
    // Returns the numbers by value, so a pair taken before the call still holds the old volumes
    // afterwards.
    auto volumes = [this] {
        return std::make_pair(backend().audio().musicVolume, backend().audio().effectsVolume);
    };
    const std::vector<Case> cases = {
        {"volumeOff",
         [] {
             engine::setBackgroundMusicVolume(0.6f);
             engine::setEffectsVolume(1.0f);
         },
         [&] { EXPECT_EQ(volumes(), std::make_pair(0.0f, 0.0f)); }},
        {"volumeOn",
         [] {
             engine::setBackgroundMusicVolume(0.0f);
             engine::setEffectsVolume(0.0f);
         },
         [&] { EXPECT_EQ(volumes(), std::make_pair(0.1f, 1.0f)); }},
        {"saveShareCallback", [] { isShareRunning = true; }, [] { EXPECT_FALSE(isShareRunning); }},
        {"rewardAdSuccessCallback", [] { AdNetwork::getInstance()->rewardAdState = 0; },
         [] { EXPECT_EQ(AdNetwork::getInstance()->rewardAdState, 1); }},
        // The host's video did not show and no other network is left: the attempt fails.
        {"rewardAdFailedCallback",
         [] {
             // The index 1 is already past the end of a list with one name, so there is no next
             // network to ask and the state goes to 2.
             rewardAdSequence = {ads::kAppLovinName};
             AdNetwork::getInstance()->rewardAdIndex = 1;
             AdNetwork::getInstance()->rewardAdState = 0;
         },
         [] { EXPECT_EQ(AdNetwork::getInstance()->rewardAdState, 2); }},
    };
    for (bool otherThread : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (otherThread ? " from another thread" : ""));
            c.before();
            // These are taken after `before` has run and compared right after the native call,
            // which would show an effect that came too early.
            const auto volumesBefore = volumes();
            const bool shareBefore = isShareRunning;
            const int rewardBefore = AdNetwork::getInstance()->rewardAdState;
            EXPECT_EQ(callNative(c.name, otherThread), u"");
            EXPECT_EQ(volumes(), volumesBefore) << "nothing changes before the main thread's next frame";
            EXPECT_EQ(isShareRunning, shareBefore);
            EXPECT_EQ(AdNetwork::getInstance()->rewardAdState, rewardBefore);
            step();
            c.expectEffect();
        }
    }
}

// A rewarded video through the host: the mediation asks the Java host for
// AppLovin, which starts it; the host's success callback earns the reward.
TEST_F(JniTest, AnAppLovinVideoRunsThroughTheJavaHost) {
    CommanBridge::getInstance()->initKestrix();  // hands the host's networks to the mediation
    AdNetwork& ads = *AdNetwork::getInstance();
    // The order of the names is the order in which the networks are asked.
    rewardAdSequence = {ads::kAppLovinName, ads::kStartAppName};
    ads.showRewardAd();
    EXPECT_EQ(takeCalls(), u"showApplovinRewardAd");
    EXPECT_EQ(ads.rewardAdState, 0) << "the video is under way";
    // The success comes from another Java thread, so the state becomes 1 only with the step that
    // follows.
    callNative("rewardAdSuccessCallback", true);
    step();
    EXPECT_EQ(ads.rewardAdState, 1);

    // AppLovin declines: StartApp is asked next.
    setField("applovinShows", false);
    setField("startAppShows", true);
    ads.showRewardAd();
    EXPECT_EQ(takeCalls(), u"showApplovinRewardAd\nshowStartAppRewardAd");
    // The state was 1 from the first video. Asking for another sets it back to 0, and it stays
    // there because StartApp accepted.
    EXPECT_EQ(ads.rewardAdState, 0);
}

// Unlike the callbacks, these two natives answer at once, with no frame in between, on the calling
// thread. The values come from the settings text that SetUp loads.
TEST_F(JniTest, TheAdNetworkIdsReachJavaFromAnyThreadAndAreNotLogged) {
    for (bool otherThread : {false, true}) {
        EXPECT_EQ(callNative("initScaleVal", otherThread), u"applovin-secret-key");
        EXPECT_EQ(callNative("initStartApp", otherThread), u"201234567");
    }
    // Covers every line logged so far in the test, after both ids have been handed out on both
    // threads.
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("applovin-secret-key"), std::string::npos) << line;
        EXPECT_EQ(line.find("201234567"), std::string::npos) << line;
    }
}

}  // namespace
