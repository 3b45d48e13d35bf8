#pragma once
#include <jni.h>

// The Java VM the game's native library was loaded into. Set once by
// JNI_OnLoad; null on the desktop, where every host call is then a no-op.
class JavaVmHolder {
public:
    static void set(JavaVM* vm);
    static JavaVM* get();
};
