#include "platform/session_identity.hpp"

#include "platform/runtime.hpp"

#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace platform {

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
