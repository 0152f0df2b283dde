// Draws the program's icons from the system's emblem: tavro_icons DIR SIZE... writes
// DIR/SIZExSIZE/tavro.png for each size.
#include "app/emblem.hpp"
#include "host/icon.hpp"
#include "host/picture.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Handles the sizes in the order given, drawing the emblem afresh at each size and writing it as a
// PNG. The first bad size or failed write ends the run, with status 2 or 1, and leaves the icons
// already written in place.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavro_icons DIR SIZE...\n");
        return 2;
    }
    const platform::SpriteStrips emblem{app::EMBLEM_DX.data(), app::EMBLEM_DY.data(),
                                        app::EMBLEM_BITS.data(),
                                        static_cast<int>(app::EMBLEM_BITS.size())};
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that does not start with a number, so "abc" is refused here, while
        // "48x" passes as 48.
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "tavro_icons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side);
        std::error_code error;
        // With an error code passed, a folder that cannot be made does not throw; the failed write
        // below reports it.
        std::filesystem::create_directories(dir, error);
        const platform::Icon icon = platform::draw_emblem_icon(emblem, size);
        const std::string path = (dir / "tavro.png").string();
        if (!platform::write_png_rgba(path, icon.size, icon.size, icon.argb)) {
            std::fprintf(stderr, "tavro_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
