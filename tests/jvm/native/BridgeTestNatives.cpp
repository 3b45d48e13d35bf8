// Native side of the JVM bridge test: each method of BridgeTest triggers one
// bridge call into the recording TavroxJNI double, or reports native state.
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "game/data/GameSettingsSingleton.h"
#include "game/host/GoogleBilling.h"

namespace {

constexpr jint kNoResult = -999;
std::atomic<jint> gTestResult{kNoResult};
std::atomic<int> gTestCalls{0};

void testCallback(int result) {
    gTestResult.store(result);
    gTestCalls.fetch_add(1);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_BridgeTest_loadAdWithTestCallback(JNIEnv*, jclass) {
    GoogleBilling::Google::loadInterstitialAd(&testCallback);
}

JNIEXPORT void JNICALL Java_BridgeTest_showAdWithTestCallback(JNIEnv*, jclass) {
    GoogleBilling::Google::showInterstitialAd(&testCallback);
}

JNIEXPORT jint JNICALL Java_BridgeTest_testCallbackResult(JNIEnv*, jclass) {
    return gTestResult.load();
}

JNIEXPORT jint JNICALL Java_BridgeTest_testCallbackCalls(JNIEnv*, jclass) {
    return gTestCalls.load();
}

// The long the test callback should arrive as: the whole address, widened.
JNIEXPORT jlong JNICALL Java_BridgeTest_testCallbackAddress(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<intptr_t>(&testCallback));
}

JNIEXPORT void JNICALL Java_BridgeTest_gameLoadAd(JNIEnv*, jclass) {
    GameSettingsSingleton::getInstance()->loadInterstitialAd();
}

JNIEXPORT void JNICALL Java_BridgeTest_gameShowAd(JNIEnv*, jclass) {
    GameSettingsSingleton::getInstance()->showInterstitialAd();
}

JNIEXPORT jboolean JNICALL Java_BridgeTest_gameAdReady(JNIEnv*, jclass) {
    return GameSettingsSingleton::getInstance()->isInterstitialReady() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_BridgeTest_vibrate(JNIEnv*, jclass) {
    GoogleBilling::Google::vibrate();
}

JNIEXPORT void JNICALL Java_BridgeTest_doRating(JNIEnv*, jclass) {
    GoogleBilling::Google::doRating();
}

JNIEXPORT void JNICALL Java_BridgeTest_enableAds(JNIEnv*, jclass) {
    GoogleBilling::Google::enableAds();
}

JNIEXPORT void JNICALL Java_BridgeTest_disableAds(JNIEnv*, jclass) {
    GoogleBilling::Google::disableAds();
}

JNIEXPORT jboolean JNICALL Java_BridgeTest_isKindleFire(JNIEnv*, jclass) {
    return GoogleBilling::Google::isKindleFire() ? JNI_TRUE : JNI_FALSE;
}

// A bridge call from a thread the VM has never seen: the bridge must attach
// it for the call (and let it go again).
JNIEXPORT void JNICALL Java_BridgeTest_vibrateFromNativeThread(JNIEnv*, jclass) {
    std::thread([] { GoogleBilling::Google::vibrate(); }).join();
}

}  // extern "C"
