// Who, where and when a session runs: the clock's reading that seeds the random generator,
// and for the session record an id of its own, the login name and the machine's name.
#pragma once

#include <string>

namespace platform {

// What a seed from the clock is made of: the wall clock's finest reading, the process and the
// machine, so that machines started in the same second, and one machine started second after
// second, draw unrelated sequences.
struct ClockReading {
    long long seconds = 0;  // since the epoch
    long long fraction = 0; // nanoseconds within the second (as fine as the clock reads)
    long long process = 0;  // the process id
    std::string host;       // the machine's name
};
// The reading now.
ClockReading read_clock();
// The reading mixed down to a seed: every bit of the reading reaches every bit of the seed
// (splitmix64's finaliser over each part in turn). seed_random with the result, and later
// --seed with the same number, give the same sequence.
unsigned mix_clock_seed(const ClockReading& reading);

// 32 lowercase hex digits: 128 bits of the system's random source mixed with the machine's
// name, the process id and the clock, unique across the machines of a lab.
std::string make_session_id();
// The login name: getlogin_r, else $USER, else the password entry of the user id; empty
// when none is known.
std::string login_name();
// The machine's name (gethostname); empty when none is known.
std::string host_name();

} // namespace platform
