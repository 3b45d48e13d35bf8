/*
 * Finds the current thread's JNIEnv, attaching the thread only if the VM does not know it, and
 * undoes only its own attachment.
 */
#include "game/host/JniEnvScope.h"

#include "engine/base/Log.h"
#include "game/host/JavaVmHolder.h"

JniEnvScope::JniEnvScope() : _vm(JavaVmHolder::get()) {
    if (!_vm) return;
    void* env = nullptr;
    jint rc = _vm->GetEnv(&env, JNI_VERSION_1_6);
    // Already attached, by Java or by an outer scope: _attached stays false, so the end of this
    // scope does not detach a thread still in use.
    if (rc == JNI_OK) {
        _env = static_cast<JNIEnv*>(env);
        return;
    }
    if (rc != JNI_EDETACHED) {
        eng::log("host bridge: GetEnv failed (%d)", static_cast<int>(rc));
        return;
    }
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**.
    JNIEnv* attachedEnv = nullptr;
    rc = _vm->AttachCurrentThread(&attachedEnv, nullptr);
#else
    JNIEnv* attachedEnv = nullptr;
    rc = _vm->AttachCurrentThread(reinterpret_cast<void**>(&attachedEnv), nullptr);
#endif
    if (rc != JNI_OK || !attachedEnv) {
        eng::log("host bridge: cannot attach thread to the VM (%d)", static_cast<int>(rc));
        return;
    }
    _env = attachedEnv;
    _attached = true;
}

JniEnvScope::~JniEnvScope() {
    if (_attached) _vm->DetachCurrentThread();
}

bool JniEnvScope::clearException() const {
    if (!_env || !_env->ExceptionCheck()) return false;
    _env->ExceptionClear();
    return true;
}
