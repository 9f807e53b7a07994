#pragma once
// The generator's own pseudo-random numbers (SplitMix64). The standard
// library's distributions may change their output between library versions;
// this one gives the same sequence everywhere, so a seed always gives the
// same level file.

#include <cstdint>
#include <utility>
#include <vector>

namespace levelgen {

class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A number in [0, n); n must be positive. The tiny modulo bias is harmless here.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

    // A number in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

    // Fisher-Yates, with our own numbers.
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<size_t>(below(static_cast<int>(i)))]);
    }

  private:
    uint64_t state_;
};

// Mixes a seed with the numbers naming one puzzle, so each puzzle has its own
// independent stream.
inline uint64_t mixSeed(uint64_t seed, uint64_t a, uint64_t b = 0, uint64_t c = 0) {
    Rng r(seed ^ (a * 0x100000001B3ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (c * 0x165667B19E3779F9ull));
    r.next();
    return r.next();
}

}  // namespace levelgen
