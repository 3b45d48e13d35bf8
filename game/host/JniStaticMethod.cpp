/*
 * Resolves one static method of the bridge class and holds the class reference for as long as the
 * method may be called.
 */
#include "game/host/JniStaticMethod.h"

#include "engine/base/Log.h"
#include "game/host/JniEnvScope.h"

const char* const JniStaticMethod::kBridgeClass = "com/plexa/Tavrox/TavroxJNI";

JniStaticMethod::JniStaticMethod(const JniEnvScope& scope, const char* name,
                                 const char* signature)
    : _scope(scope) {
    JNIEnv* env = scope.env();
    // Without an environment both handles stay null, so ok() is false.
    if (!env) return;
    _class = env->FindClass(kBridgeClass);
    if (!_class || scope.clearException()) {
        releaseClass();
        eng::log("host bridge: no class %s", kBridgeClass);
        return;
    }
    _method = env->GetStaticMethodID(_class, name, signature);
    if (!_method || scope.clearException()) {
        _method = nullptr;
        eng::log("host bridge: no method %s%s", name, signature);
    }
}

JniStaticMethod::~JniStaticMethod() { releaseClass(); }

// Nulling _class lets the constructor release early without the destructor deleting the reference
// twice. A non-null _class also implies a non-null env.
void JniStaticMethod::releaseClass() {
    if (_class) _scope.env()->DeleteLocalRef(_class);
    _class = nullptr;
}
