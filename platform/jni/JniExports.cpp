// The host activity's native methods under the JNI naming rule. The name
// prefix (Java_ and the mangled class name) is the build's
// QUILLIMAR_JNI_PREFIX, made by CMake from QUILLIMAR_HOST_ACTIVITY_CLASS.
// The second parameter is the class for static native methods and the
// activity for instance ones; neither is used, so both declarations work.

#include <jni.h>

#include "platform/jni/JniNatives.h"
#include "platform/jni/JniStrings.h"

#define QUILLIMAR_JNI_JOIN2(a, b) a##b
#define QUILLIMAR_JNI_JOIN(a, b) QUILLIMAR_JNI_JOIN2(a, b)
#define QUILLIMAR_JNI(name) QUILLIMAR_JNI_JOIN(QUILLIMAR_JNI_PREFIX, name)

extern "C" {

JNIEXPORT void JNICALL QUILLIMAR_JNI(rewardAdSuccessCallback)(JNIEnv*, jobject) {
    platform::jni::nativeRewardAdSuccess();
}

JNIEXPORT void JNICALL QUILLIMAR_JNI(rewardAdFailedCallback)(JNIEnv*, jobject) {
    platform::jni::nativeRewardAdFailed();
}

JNIEXPORT jstring JNICALL QUILLIMAR_JNI(initScaleVal)(JNIEnv* env, jobject) {
    return platform::jni::newJavaString(env, platform::jni::nativeInitScaleVal());
}

JNIEXPORT jstring JNICALL QUILLIMAR_JNI(initStartApp)(JNIEnv* env, jobject) {
    return platform::jni::newJavaString(env, platform::jni::nativeInitStartApp());
}

JNIEXPORT void JNICALL QUILLIMAR_JNI(volumeOff)(JNIEnv*, jobject) {
    platform::jni::nativeVolumeOff();
}

JNIEXPORT void JNICALL QUILLIMAR_JNI(volumeOn)(JNIEnv*, jobject) {
    platform::jni::nativeVolumeOn();
}

JNIEXPORT void JNICALL QUILLIMAR_JNI(saveShareCallback)(JNIEnv*, jobject) {
    platform::jni::nativeSaveShare();
}

}  // extern "C"
