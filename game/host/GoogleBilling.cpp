/*
 * Carries calls from the game to static methods of the Java bridge class and brings completions
 * back. JNI_OnLoad must store the VM first; without it no environment is found and calls have no
 * effect. Callbacks leave as longs from AdCallbackTable and return through the native completion
 * entry point, which dispatches them on the thread the host calls in on.
 */
#include "game/host/GoogleBilling.h"

#include <jni.h>

#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "game/host/AdCallbackTable.h"
#include "game/host/JavaVmHolder.h"
#include "game/host/JniEnvScope.h"
#include "game/host/JniStaticMethod.h"

namespace {

void callVoid(const char* name) {
    // Declared before the method so that it is destroyed after it: the method's destructor still
    // needs the environment to delete its class reference.
    JniEnvScope scope;
    JniStaticMethod m(scope, name, "()V");
    if (!m.ok()) return;
    scope.env()->CallStaticVoidMethod(m.cls(), m.id());
    // Left pending, the exception would make most later JNI calls on this thread illegal.
    if (scope.clearException()) eng::log("host bridge: %s threw", name);
}

void callWithCallback(const char* name, void (*cb)(int)) {
    JniEnvScope scope;
    JniStaticMethod m(scope, name, "(J)V");
    if (!m.ok()) return;
    // Stored before the call, since the host may report back before CallStaticVoidMethod returns.
    // When this yields 0 the Java method still runs, but its completion is ignored.
    const jlong wire = static_cast<jlong>(AdCallbackTable::remember(cb));
    scope.env()->CallStaticVoidMethod(m.cls(), m.id(), wire);
    if (scope.clearException()) eng::log("host bridge: %s threw", name);
}

}  // namespace

namespace GoogleBilling {

void Google::loadInterstitialAd(void (*cb)(int)) { callWithCallback("loadInterstitialAd", cb); }

void Google::showInterstitialAd(void (*cb)(int)) { callWithCallback("showInterstitialAd", cb); }

void Google::vibrate() { callVoid("vibrate"); }

void Google::doRating() { callVoid("doRating"); }

void Google::enableAds() { callVoid("enableAds"); }

void Google::disableAds() { callVoid("disableAds"); }

bool Google::isKindleFire() {
    std::string model;
    JniEnvScope scope;
    JniStaticMethod m(scope, "getBuildModel", "(Ljava/lang/String;)Ljava/lang/String;");
    if (!m.ok()) return false;
    JNIEnv* env = scope.env();
    jstring arg = env->NewStringUTF("xxx");
    if (!arg || scope.clearException()) return false;
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(m.cls(), m.id(), arg));
    // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so arg can
    // go before the check.
    env->DeleteLocalRef(arg);
    if (scope.clearException()) {
        eng::log("host bridge: getBuildModel threw");
        if (answer) env->DeleteLocalRef(answer);
        return false;
    }
    if (answer) {
        if (const char* chars = env->GetStringUTFChars(answer, nullptr)) {
            model.assign(chars, std::strlen(chars));
            env->ReleaseStringUTFChars(answer, chars);
        } else {
            scope.clearException();
        }
        env->DeleteLocalRef(answer);
    }
    // The match is case-sensitive, and a null or unreadable answer leaves model empty, giving
    // false.
    return model.find("amazon") != std::string::npos;
}

}  // namespace GoogleBilling

// Entry points the VM looks up by name.

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JavaVmHolder::set(vm);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    JavaVmHolder::set(nullptr);
}

extern "C" JNIEXPORT void JNICALL Java_com_plexa_Tavrox_TavroxJNI_nativeactionFinished(
    JNIEnv* /*env*/, jclass /*cls*/, jlong callback, jint result) {
    AdCallbackTable::dispatch(static_cast<int64_t>(callback), static_cast<int>(result));
}
