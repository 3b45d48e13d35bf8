// The phone bridge in a build without a JDK: there is no Java side to call,
// so every call is the no-op the JNI bridge also makes on a desktop, and no
// advert callback ever comes.
#include "game/host/GoogleBilling.h"

namespace GoogleBilling {

void Google::loadInterstitialAd(void (*)(int)) {}

void Google::showInterstitialAd(void (*)(int)) {}

void Google::vibrate() {}

void Google::doRating() {}

void Google::enableAds() {}

void Google::disableAds() {}

bool Google::isKindleFire() { return false; }

}  // namespace GoogleBilling
