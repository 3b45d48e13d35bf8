/*
 * Drives the callback table and the billing calls on a machine without a Java VM. A test registers
 * a plain function pointer, keeps the 64-bit value it gets back, and passes that value to the
 * exported JNI entry point the way a host reports a finished action. Counters indexed by template
 * argument show which function ran and with what result. The table and the counters are
 * process-wide, so the fixture resets them before a test body runs.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "game/host/AdCallbackTable.h"
#include "game/host/GoogleBilling.h"
#include "game/host/JavaVmHolder.h"
#include "game/host/JniEnvScope.h"

extern "C" JNIEXPORT void JNICALL Java_com_plexa_Tavrox_TavroxJNI_nativeactionFinished(
    JNIEnv*, jclass, jlong callback, jint result);

namespace {

// Sized past the highest index in use: kSlots is 8, as the full-table test asserts at compile
// time, and callback<8> is the last instance. Atomic because the concurrency test counts from
// several threads.
std::atomic<int> gCalls[AdCallbackTable::kSlots + 2];
std::atomic<int> gLastResult[AdCallbackTable::kSlots + 2];

// Each N is a separate function with its own address, so the table sees different callbacks. A
// plain function pointer cannot capture anything, so N is also how the function finds its counter.
template <int N>
void callback(int result) {
    gLastResult[N].store(result);
    gCalls[N].fetch_add(1);
}

void hostFinished(int64_t wire, int result) {
    Java_com_plexa_Tavrox_TavroxJNI_nativeactionFinished(nullptr, nullptr,
                                                         static_cast<jlong>(wire), result);
}

class GoogleBillingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdCallbackTable::resetForTests();
        for (auto& c : gCalls) c.store(0);
        for (auto& r : gLastResult) r.store(0);
        // The sink captures this fixture, so TearDown has to unset it before logLines is
        // destroyed.
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        AdCallbackTable::resetForTests();
    }
    std::vector<std::string> logLines;
};

TEST_F(GoogleBillingTest, WithoutVmEveryCallIsANoOp) {
    // The precondition of the whole test: with a VM registered, the calls below would not be
    // no-ops.
    ASSERT_EQ(JavaVmHolder::get(), nullptr);
    EXPECT_EQ(JniEnvScope().env(), nullptr);
    GoogleBilling::Google::loadInterstitialAd(&callback<0>);
    GoogleBilling::Google::showInterstitialAd(&callback<1>);
    GoogleBilling::Google::loadInterstitialAd(nullptr);
    GoogleBilling::Google::vibrate();
    GoogleBilling::Google::doRating();
    GoogleBilling::Google::enableAds();
    GoogleBilling::Google::disableAds();
    EXPECT_FALSE(GoogleBilling::Google::isKindleFire());
    // Asked a second time so that an answer remembered from the first call has to be false as
    // well.
    EXPECT_FALSE(GoogleBilling::Google::isKindleFire());
    EXPECT_EQ(gCalls[0].load() + gCalls[1].load(), 0);
    // Nothing was handed to a host, so nothing may be called back either.
    hostFinished(AdCallbackTable::toWire(&callback<0>), 1);
    EXPECT_EQ(gCalls[0].load(), 0);
}

TEST(AdCallbackWire, PointerSizedSignedAddressWidenedTo64Bits) {
    struct Row { uint64_t address; bool is32; int64_t wire; };
    const Row rows[] = {
        {0x00401000u, true, 0x00401000},
        {0x7fffffffu, true, 0x7fffffff},
        // A 32-bit address with the top bit set travels sign-extended.
        {0x80001234u, true, static_cast<int64_t>(0xffffffff80001234ull)},
        {0xfffffff0u, true, -16},
        // 64-bit addresses keep every bit.
        {0x00005612345678a0ull, false, 0x00005612345678a0ll},
        {0x00007fff12345678ull, false, 0x00007fff12345678ll},
        {0xffff800000001000ull, false, static_cast<int64_t>(0xffff800000001000ull)},
    };
    for (const Row& r : rows) {
        // The argument's width selects the conversion. Without the cast 0xfffffff0 would be taken
        // as a 64-bit address and stay 4294967280 instead of becoming -16.
        const int64_t got = r.is32 ? AdCallbackTable::wireFromAddress(static_cast<uint32_t>(r.address))
                                   : AdCallbackTable::wireFromAddress(r.address);
        EXPECT_EQ(got, r.wire) << std::hex << r.address;
    }
    auto* fn = &callback<0>;
    EXPECT_EQ(AdCallbackTable::toWire(fn), static_cast<int64_t>(reinterpret_cast<intptr_t>(fn)));
}

TEST_F(GoogleBillingTest, CompletionCallsOnlyCallbacksHandedOut) {
    const int64_t wire = AdCallbackTable::remember(&callback<0>);
    ASSERT_EQ(wire, AdCallbackTable::toWire(&callback<0>));
    EXPECT_EQ(AdCallbackTable::remember(&callback<0>), wire) << "same callback, same long";
    const int64_t other = AdCallbackTable::remember(&callback<1>);

    hostFinished(wire, 4);
    EXPECT_EQ(gCalls[0].load(), 1);
    EXPECT_EQ(gLastResult[0].load(), 4);
    hostFinished(other, 0);
    EXPECT_EQ(gCalls[1].load(), 1);
    EXPECT_EQ(gLastResult[1].load(), 0);

    logLines.clear();
    // Keeps the low 32 bits, sign-extended: 0x5612345678a0 would become 0x345678a0. Where
    // addresses have 32 bits this equals wire and is no stray, hence the condition before it is
    // added.
    const int64_t truncated = static_cast<int64_t>(static_cast<int32_t>(wire));
    std::vector<int64_t> strays = {0, 0x1234, wire + 1, -1,
                                   AdCallbackTable::toWire(&callback<2>)};
    if (truncated != wire) strays.push_back(truncated);
    for (int64_t stray : strays) hostFinished(stray, 9);
    EXPECT_EQ(gCalls[0].load(), 1);
    EXPECT_EQ(gCalls[1].load(), 1);
    EXPECT_EQ(gCalls[2].load(), 0);
    EXPECT_EQ(logLines.size(), strays.size()) << "each ignored completion is logged";
}

TEST_F(GoogleBillingTest, FullTableRefusesNewCallbacks) {
    const AdCallbackTable::Callback fns[] = {
        &callback<0>, &callback<1>, &callback<2>, &callback<3>, &callback<4>,
        &callback<5>, &callback<6>, &callback<7>, &callback<8>};
    static_assert(sizeof fns / sizeof fns[0] == AdCallbackTable::kSlots + 1, "one too many");
    for (int i = 0; i < AdCallbackTable::kSlots; ++i) EXPECT_NE(AdCallbackTable::remember(fns[i]), 0);
    EXPECT_EQ(AdCallbackTable::remember(fns[AdCallbackTable::kSlots]), 0);
    EXPECT_FALSE(logLines.empty());
    EXPECT_EQ(AdCallbackTable::remember(nullptr), 0);

    // The refused function has a real address, yet its completion must be ignored because it holds
    // no slot.
    hostFinished(AdCallbackTable::toWire(fns[AdCallbackTable::kSlots]), 1);
    EXPECT_EQ(gCalls[AdCallbackTable::kSlots].load(), 0);
    hostFinished(AdCallbackTable::toWire(fns[AdCallbackTable::kSlots - 1]), 1);
    EXPECT_EQ(gCalls[AdCallbackTable::kSlots - 1].load(), 1);
}

TEST_F(GoogleBillingTest, ConcurrentRegistrationAndCompletion) {
    // Replaces the fixture's sink, whose push_back into a plain vector would be a data race when
    // four threads log their stray completions.
    eng::setLogSink([](const std::string&) {});
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const AdCallbackTable::Callback mine = (t % 2) ? &callback<0> : &callback<1>;
            for (int i = 0; i < kRounds; ++i) {
                const int64_t wire = AdCallbackTable::remember(mine);
                hostFinished(wire, i);
                hostFinished(0x1234, i);
            }
        });
    }
    for (auto& th : threads) th.join();
    // Threads 1 and 3 use callback<0>, threads 0 and 2 callback<1>, so each counter reaches 2 *
    // 2000 = 4000. The 0x1234 completions mixed in must add nothing.
    EXPECT_EQ(gCalls[0].load(), kThreads / 2 * kRounds);
    EXPECT_EQ(gCalls[1].load(), kThreads / 2 * kRounds);
    // Two distinct callbacks took exactly two slots, however the threads raced.
    const AdCallbackTable::Callback rest[] = {&callback<2>, &callback<3>, &callback<4>,
                                              &callback<5>, &callback<6>, &callback<7>};
    // Two slots taken plus these six fill the table of eight. A slot used twice for one callback
    // during the race would make one of the six fail.
    for (auto fn : rest) EXPECT_NE(AdCallbackTable::remember(fn), 0);
    EXPECT_EQ(AdCallbackTable::remember(&callback<8>), 0);
}

}  // namespace
