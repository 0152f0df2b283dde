// The runtime of the machine: the keyboard, pauses, the speaker, the clock, the random
// generator and the end of the process. Every wait of the program passes through here,
// which is where the front end is pumped.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Blocking read of one byte from the keyboard: an ordinary key gives its character, an
// extended key gives 0 and, at the next call, its scan code.
int getch();
// True when a key is waiting (the keyboard's type-ahead included).
bool kbhit();
// The host's clock when getch last gave a key (0 before the first); an end that a key
// started (Ctrl-C and its alarm) is timed from here.
double last_key_seconds();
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
// The exit codes: 0 the normal end, 1 graphics could not be started, 2 bad options or a file
// of the command line that cannot be used, 3 headless: the key script has no keys left,
// 4 headless: the trace or a snapshot could not be written (the run would have ended with
// 0 or 3), 5 the emergency exit (Ctrl-C).
inline constexpr int EXIT_OUTPUT_FAILED = 4;

// Ends the process: tells the front end, then exits with code (EXIT_OUTPUT_FAILED instead
// of 0 or 3 after an output failure).
[[noreturn]] void exit_process(int code);
// A function exit_process calls first, with the code, while the session record is still
// open (for the events that close what the program was doing); none by default.
void set_before_exit(void (*hook)(int code));

// Closing the window ends the program; when wanted() says so, ask() is run first, at the
// next key wait of the program (a poll of the keyboard meanwhile holds the close back). A
// second close during ask(), and any end by a signal, end the program at once.
void set_close_question(bool (*wanted)(), void (*ask)());

// Drops type-ahead and a pending scan code (for tests and a fresh start).
void reset_keyboard();

} // namespace platform
