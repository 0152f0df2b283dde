#include "platform/session_identity.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace platform {

namespace {
// splitmix64: one step of a Weyl sequence and its finaliser.
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = state += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Folds one part of the reading into the state and stirs it.
void mix_in(uint64_t& state, uint64_t part) {
    state ^= part;
    state = splitmix64(state);
}
} // namespace

ClockReading read_clock() {
    ClockReading reading;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
    reading.seconds = seconds.count();
    reading.fraction = std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds).count();
    reading.process = static_cast<long long>(::getpid());
    reading.host = host_name();
    return reading;
}

unsigned mix_clock_seed(const ClockReading& reading) {
    uint64_t state = 0;
    mix_in(state, static_cast<uint64_t>(reading.seconds));
    mix_in(state, static_cast<uint64_t>(reading.fraction));
    mix_in(state, static_cast<uint64_t>(reading.process));
    // The name eight bytes at a time, its length last, so that no two names mix alike by
    // their padding.
    for (size_t at = 0; at < reading.host.size(); at += 8) {
        uint64_t word = 0;
        for (size_t i = at; i < reading.host.size() && i < at + 8; ++i)
            word |= static_cast<uint64_t>(static_cast<unsigned char>(reading.host[i]))
                    << (8 * (i - at));
        mix_in(state, word);
    }
    mix_in(state, reading.host.size());
    return static_cast<unsigned>(state ^ (state >> 32));
}

std::string make_session_id() {
    // Each half: the random source's bits, then the clock's seed mix of this machine, process
    // and moment, so that a weak random source alone cannot make two machines' ids agree.
    uint64_t halves[2] = {};
    try {
        std::random_device source;
        for (uint64_t& half : halves)
            half = (static_cast<uint64_t>(source()) << 32) ^ static_cast<uint64_t>(source());
    } catch (...) {
        // No random source: the mix below is all there is.
    }
    ClockReading reading = read_clock();
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (uint64_t half : halves) {
        const uint64_t mixed = (static_cast<uint64_t>(mix_clock_seed(reading)) << 32) |
                               mix_clock_seed({reading.seconds, reading.fraction + 1,
                                               reading.process, reading.host + "/"});
        half ^= mixed;
        reading.fraction += 2;
        for (int shift = 60; shift >= 0; shift -= 4) id += HEX[(half >> shift) & 0xF];
    }
    return id;
}

std::string login_name() {
    char name[256] = {};
    if (::getlogin_r(name, sizeof name) == 0 && name[0] != '\0') return name;
    if (const char* user = std::getenv("USER"); user && user[0] != '\0') return user;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return entry->pw_name;
    return {};
}

std::string host_name() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

} // namespace platform
