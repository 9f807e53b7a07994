#include "platform/jni/JniCalls.h"

#include <jni.h>

#include <atomic>

#include "engine/Services.h"
#include "platform/jni/JniStrings.h"

namespace platform::jni {
namespace {

std::atomic<JavaVM*> theVM{nullptr};

// Detaches, when its thread ends, a thread that this layer attached.
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Detacher detacher;

// This thread's JNI environment, attaching the thread when it is not yet
// (until the thread ends).
JNIEnv* currentEnv() {
    JavaVM* vm = theVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    detacher.vm = vm;
    return attached;
}

// The class and one of its static methods, looked up for one call; released
// when it goes out of scope. Empty (and any lookup error cleared) when either
// is missing.
class Lookup {
  public:
    Lookup(const std::string& className, const char* name, const char* signature) : env_(currentEnv()) {
        if (!env_) return;
        class_ = env_->FindClass(className.c_str());
        if (class_) method_ = env_->GetStaticMethodID(class_, name, signature);
        if (!method_ && env_->ExceptionCheck()) env_->ExceptionClear();
    }
    ~Lookup() {
        if (class_) env_->DeleteLocalRef(class_);
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    explicit operator bool() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass javaClass() const { return class_; }
    jmethodID method() const { return method_; }

    // After the call: a Java exception from the method is cleared; true when there was none.
    bool finished(const char* name) const {
        if (!env_->ExceptionCheck()) return true;
        env_->ExceptionClear();
        engine::log("host: %s threw; ignored", name);
        return false;
    }

  private:
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
};

}  // namespace

void setJavaVM(void* vm) {
    theVM.store(static_cast<JavaVM*>(vm));
}

void* javaVM() {
    return theVM.load();
}

const char* hostActivityClass() {
    return QUILLIMAR_HOST_ACTIVITY_CLASS;
}

bool StaticMethods::callBoolean(const char* name, const char* signature) {
    Lookup call(className_, name, signature);
    if (!call) return false;
    const jboolean result = call.env()->CallStaticBooleanMethod(call.javaClass(), call.method());
    return call.finished(name) && result == JNI_TRUE;
}

void StaticMethods::callVoid(const char* name, const char* signature) {
    Lookup call(className_, name, signature);
    if (!call) return;
    call.env()->CallStaticVoidMethod(call.javaClass(), call.method());
    call.finished(name);
}

void StaticMethods::callVoid(const char* name, const char* signature, const std::string& argument) {
    Lookup call(className_, name, signature);
    if (!call) return;
    jstring text = newJavaString(call.env(), argument);
    if (!text) {
        call.finished(name);  // out of memory: the OutOfMemoryError is cleared, the call skipped
        return;
    }
    call.env()->CallStaticVoidMethod(call.javaClass(), call.method(), text);
    call.env()->DeleteLocalRef(text);
    call.finished(name);
}

}  // namespace platform::jni
