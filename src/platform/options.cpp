#include "platform/options.hpp"

#include "platform/keys.hpp"

#include <cerrno>
#include <cstdlib>

namespace platform {

const char* const USAGE =
    "usage: tavro [--hercules] [--hints] [--verbose] [--headless --keys FILE] [--seed N]\n"
    "             [--trace FILE] [--snap-dir DIR] [--exit-snap NAME.png] [--help] [--version]\n"
    "  --hercules            the adapter detection finds a Hercules card\n"
    "  --hints               a wrong answer gets a hint line under the reproach, and the\n"
    "                        manipulator's catch is measured after the animation\n"
    "  --verbose             the window says on standard error when it has no sound\n"
    "  --headless --keys F   no window; keys from the key script F ('-': standard input)\n"
    "  --seed N              seed the random generator with N instead of the clock\n"
    "  --trace FILE          headless: write the trace to FILE\n"
    "  --snap-dir DIR        headless: the folder of the snapshots, made when missing\n"
    "                        (default: .)\n"
    "  --exit-snap NAME.png  headless: save the visible page when the process ends\n"
    "  --help                this text\n"
    "  --version             the program's version\n"
    "In the window: Alt+Enter full screen, F12 a screenshot (tavro-DATE-TIME.png here).\n";

const char* const VERSION_LINE = "tavro 1.4\n";

OptionsResult parse_options(const std::vector<std::string>& args) {
    PortOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--hercules") {
            o.hercules = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--hints") {
            o.hints = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--keys") {
            if (!value(o.keys_file)) return {std::nullopt, "--keys needs a file"};
        } else if (a == "--trace") {
            if (!value(o.trace_file)) return {std::nullopt, "--trace needs a file"};
        } else if (a == "--snap-dir") {
            if (!value(o.snap_dir)) return {std::nullopt, "--snap-dir needs a folder"};
        } else if (a == "--exit-snap") {
            if (!value(o.exit_snap)) return {std::nullopt, "--exit-snap needs a file name"};
            if (!valid_snap_name(o.exit_snap))
                return {std::nullopt, "--exit-snap needs a plain file name ending in .png"};
        } else if (a == "--seed") {
            if (!value(v)) return {std::nullopt, "--seed needs a number"};
            char* end = nullptr;
            errno = 0;
            const unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || n > 0xFFFFFFFFul || v[0] == '-')
                return {std::nullopt, "--seed needs a number from 0 to 4294967295"};
            o.seed = static_cast<unsigned>(n);
        } else {
            return {std::nullopt, "unknown option: " + a};
        }
    }
    if (o.help || o.version) return {o, {}};
    if (o.headless && o.keys_file.empty()) return {std::nullopt, "--headless needs --keys FILE"};
    if (!o.headless && !o.keys_file.empty()) return {std::nullopt, "--keys needs --headless"};
    if (!o.headless && (!o.trace_file.empty() || !o.exit_snap.empty()))
        return {std::nullopt, "--trace and --exit-snap need --headless"};
    return {o, {}};
}

} // namespace platform
