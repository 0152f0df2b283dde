// Opening the files the program reads. Only a regular file is opened: a FIFO, a device or
// a folder of the name is refused at once, so no open and no read can wait for a writer
// that never comes.
#pragma once

#include <cstdio>

namespace platform {

// Opens path for reading with the stdio mode given ("r" or "rb") when it names a regular
// file (symbolic links followed); nullptr otherwise and when it cannot be opened.
std::FILE* open_regular_file(const char* path, const char* mode);

} // namespace platform
