/*
 * Forwards each call to one process-wide generator, built on first use, so all callers advance the
 * same sequence and an extra draw anywhere shifts the results of later ones.
 */
#include "engine/random/Random.h"

#include "engine/random/RandomGenerator.h"

namespace eng {

namespace {
RandomGenerator& shared() {
    static RandomGenerator generator;
    return generator;
}
}  // namespace

void Random::seed(uint64_t seed) { shared().seed(seed); }

long Random::lrand48() { return shared().lrand48(); }

double Random::drand48() { return shared().drand48(); }

int Random::randomInt(int a, int b) { return shared().randomInt(a, b); }

uint64_t Random::state() { return shared().state(); }

void Random::setState(uint64_t state48) { shared().setState(state48); }

}  // namespace eng
