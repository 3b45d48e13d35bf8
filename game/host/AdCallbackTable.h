#pragma once
#include <cstdint>
#include <type_traits>

// The completion callbacks the game has handed to the host. The host passes
// a callback back as a Java long; only a long that matches one we handed out
// is ever called, so a stray or forged value cannot jump to an arbitrary
// address. Lock-free: the host may report from any thread.
class AdCallbackTable {
public:
    using Callback = void (*)(int);

    // The long a callback travels as: its address as a pointer-sized signed
    // integer widened to 64 bits. On a 32-bit device that is the address in
    // the low half and its sign extension in the high half; on 64-bit the
    // whole address, never truncated.
    template <typename UIntPtr>
    static constexpr int64_t wireFromAddress(UIntPtr address) {
        static_assert(std::is_unsigned<UIntPtr>::value, "address must be unsigned");
        return static_cast<int64_t>(static_cast<std::make_signed_t<UIntPtr>>(address));
    }
    static int64_t toWire(Callback cb);

    // Remembers cb (once) and returns its wire value; 0 for a null cb or a
    // full table, which the host then reports back harmlessly.
    static int64_t remember(Callback cb);

    // The remembered callback whose wire value equals wire, or null.
    static Callback find(int64_t wire);

    // Calls the matching callback with result; logs and ignores anything else.
    static void dispatch(int64_t wire, int result);

    // Forgets every callback; tests only, with no host thread running.
    static void resetForTests();

    static constexpr int kSlots = 8;
};
