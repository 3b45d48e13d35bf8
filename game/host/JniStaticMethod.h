#pragma once
#include <jni.h>

class JniEnvScope;

// One static method of the host's bridge class, looked up afresh for each
// call. Look-up failures clear the Java exception and leave ok() false; the
// local class reference is deleted when this goes out of scope.
class JniStaticMethod {
public:
    static const char* const kBridgeClass;

    JniStaticMethod(const JniEnvScope& scope, const char* name, const char* signature);
    ~JniStaticMethod();
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;

    bool ok() const { return _method != nullptr; }
    jclass cls() const { return _class; }
    jmethodID id() const { return _method; }

private:
    void releaseClass();

    const JniEnvScope& _scope;
    jclass _class = nullptr;
    jmethodID _method = nullptr;
};
