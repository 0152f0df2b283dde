// Who and where a session runs, for the session record: an id of its own, the login name
// and the machine's name.
#pragma once

#include <string>

namespace platform {

// 32 lowercase hex digits: 128 bits of the system's random source mixed with the machine's
// name, the process id and the clock, unique across the machines of a lab.
std::string make_session_id();
// The login name: getlogin_r, else $USER, else the password entry of the user id; empty
// when none is known.
std::string login_name();
// The machine's name (gethostname); empty when none is known.
std::string host_name();

} // namespace platform
