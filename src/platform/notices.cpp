/*
 * Prints failures to standard error and keeps two pieces of state: a single title notice, replaced
 * by a newer one, and an output failure flag that stays set.
 */
#include "platform/notices.hpp"

#include <cstdio>

namespace platform {

namespace {
std::string waiting_notice;
bool output_failure = false;
} // namespace

void note_output_failure() {
    output_failure = true;
}

bool output_failed() {
    return output_failure;
}

void tell_failure(const std::string& message, const std::string& title) {
    std::fprintf(stderr, "tavro: %s\n", message.c_str());
    std::fflush(stderr);
    if (!title.empty()) post_title_notice(title);
}

void post_title_notice(const std::string& title) {
    waiting_notice = title;
}

std::string take_title_notice() {
    std::string notice;
    // The swap leaves the slot empty, so a notice is handed out once.
    notice.swap(waiting_notice);
    return notice;
}

} // namespace platform
