#pragma once
// The JNI layer's calls into Java: static methods of a Java class, reached by
// name and JNI signature. This header needs no JNI header, so the code above
// the platform layer can use it without seeing JNI.
//
// Every call looks the class and the method up afresh. When either lookup
// fails the call is skipped silently (the pending Java exception is cleared)
// and a boolean result counts as false. A Java exception thrown by the method
// itself is cleared too (one log line, without the arguments) and a boolean
// then counts as false. A string argument is handed over as a new Java string
// made from the UTF-8 text. Every local reference is released before the call
// returns. A thread that is not attached to the VM is attached first, and
// detached again when it ends.

#include <string>

namespace platform::jni {

// The VM the calls go to, a JavaVM* (left untyped so that this header needs
// no JNI header; <jni.h> names the type differently on Android): on Android
// the application's (from SDL's JNI environment), in the tests the one they
// start. nullptr: every call is skipped.
void setJavaVM(void* vm);
void* javaVM();

// The host activity class of this build, in JNI form ("com/quillimar/game/AppActivity");
// the build setting QUILLIMAR_HOST_ACTIVITY_CLASS.
const char* hostActivityClass();

class StaticMethods {
  public:
    // `className` in JNI form, '/' between the package parts.
    explicit StaticMethods(std::string className) : className_(std::move(className)) {}

    // A method of signature "()Z".
    bool callBoolean(const char* name, const char* signature);
    // A method of signature "()V".
    void callVoid(const char* name, const char* signature);
    // A method of signature "(Ljava/lang/String;)V".
    void callVoid(const char* name, const char* signature, const std::string& argument);

    const std::string& className() const { return className_; }

  private:
    std::string className_;
};

}  // namespace platform::jni
