#pragma once
#include <jni.h>

// A JNIEnv for the current thread for the length of one host call. Attaches
// the thread when it is not yet known to the VM and detaches it again at the
// end, so no thread stays attached behind the host's back.
class JniEnvScope {
public:
    JniEnvScope();
    ~JniEnvScope();
    JniEnvScope(const JniEnvScope&) = delete;
    JniEnvScope& operator=(const JniEnvScope&) = delete;

    // Null when there is no VM or the thread could not be attached.
    JNIEnv* env() const { return _env; }

    // Clears a pending Java exception; true when there was one.
    bool clearException() const;

private:
    JavaVM* _vm = nullptr;
    JNIEnv* _env = nullptr;
    bool _attached = false;
};
