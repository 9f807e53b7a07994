#pragma once
// UTF-8 text to the UTF-16 of a Java string. NewStringUTF would take the
// JVM's "modified UTF-8" instead, which differs for characters outside the
// Basic Multilingual Plane and for NUL; going through UTF-16 passes every
// character as it is. Malformed UTF-8 becomes U+FFFD.

#include <jni.h>

#include <string>

namespace platform::jni {

std::u16string utf16FromUtf8(const std::string& text);
// A new local Java string from UTF-8 text (nullptr when the VM is out of memory).
jstring newJavaString(JNIEnv* env, const std::string& text);

}  // namespace platform::jni
