#pragma once

// Calls from the game into the phone's Java side (adverts, vibration, the
// store's rating page, the device model). Every call is a no-op where there is
// no Java VM or no bridge class, as on the desktop.
namespace GoogleBilling {

struct Google {
    // Asks the host to load an interstitial advert; the host later reports the
    // result code (> 0 = ready) through cb, possibly on another thread.
    static void loadInterstitialAd(void (*cb)(int));
    // Asks the host to show the loaded advert; cb gets > 0 when it was shown.
    static void showInterstitialAd(void (*cb)(int));
    static void vibrate();
    static void doRating();
    // Banner advert on / off.
    static void enableAds();
    static void disableAds();
    // Asks the host for the device model every call; true when it contains
    // "amazon" (lower case).
    static bool isKindleFire();
};

} // namespace GoogleBilling
