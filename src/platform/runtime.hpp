// The runtime of the machine: the keyboard, pauses, the speaker, the clock, the random
// generator and the end of the process. Every wait of the program passes through here,
// which is where the front end is pumped.
#pragma once

#include <cstdint>

namespace platform {

// Blocking read of one byte from the keyboard: an ordinary key gives its character, an
// extended key gives 0 and, at the next call, its scan code.
int getch();
// True when a key is waiting (the keyboard's type-ahead included).
bool kbhit();
void delay(int ms);
void sound(int hz);
void nosound();
// Seconds since the epoch.
long clock_seconds();

// The random generator: values 0..32767; one seed per run.
inline constexpr int RANDOM_MAX = 32767;
void seed_random(unsigned seed);
int random_next();
// One step of the same generator over a state of the caller's own, for a sequence that must
// leave the run's own sequence untouched.
int random_step(unsigned& state);
// A seed given by the port's options takes the place of the one passed to seed_random.
void set_seed_override(unsigned seed);
// The seed in force: the last one given to seed_random, or the override.
unsigned random_seed();

// Ends the process: tells the front end, then exits with code.
[[noreturn]] void exit_process(int code);

// Drops type-ahead and a pending scan code (for tests and a fresh start).
void reset_keyboard();

} // namespace platform
