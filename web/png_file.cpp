// PNG files for the browser build's own tools, which run under node at build time (the
// icon maker): the pixels are packed here and compressed by node's zlib, so the browser
// build needs no PNG library.
#include "host/picture.hpp"

#include <cerrno>
#include <emscripten.h>

namespace {

// The file bytes of a PNG: the signature, IHDR, one IDAT and IEND, each chunk with its CRC.
// rows holds height rows, each a filter byte 0 and width x 4 bytes RGBA.
EM_JS(int, node_write_png,
      (const char* path, int width, int height, const unsigned char* rows, int size), {
          const zlib = require('zlib');
          const fs = require('fs');
          const crcTable = new Int32Array(256);
          for (let n = 0; n < 256; n++) {
              let c = n;
              for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
              crcTable[n] = c;
          }
          function chunk(type, body) {
              const out = Buffer.alloc(12 + body.length);
              out.writeUInt32BE(body.length, 0);
              out.write(type, 4, 'latin1');
              body.copy(out, 8);
              let c = -1;
              for (let i = 4; i < 8 + body.length; i++)
                  c = crcTable[(c ^ out[i]) & 255] ^ (c >>> 8);
              out.writeUInt32BE((c ^ -1) >>> 0, 8 + body.length);
              return out;
          }
          const header = Buffer.alloc(13);
          header.writeUInt32BE(width, 0);
          header.writeUInt32BE(height, 4);
          header[8] = 8; // bits per channel
          header[9] = 6; // RGBA
          const pixels = Buffer.from(HEAPU8.subarray(rows, rows + size));
          const file = Buffer.concat([
              Buffer.from([ 137, 80, 78, 71, 13, 10, 26, 10 ]), chunk('IHDR', header),
              chunk('IDAT', zlib.deflateSync(pixels, {level : 9})), chunk('IEND', Buffer.alloc(0))
          ]);
          try {
              fs.writeFileSync(UTF8ToString(path), file);
              return 1;
          } catch (error) {
              return 0;
          }
      });

} // namespace

namespace platform {

WriteOutcome write_png_rgba(const std::string& path, int width, int height,
                            const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height)
        return {Placement::Failed, EINVAL};
    std::vector<unsigned char> rows;
    rows.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = argb[static_cast<size_t>(y) * width + x];
            rows.push_back(static_cast<unsigned char>(c >> 16));
            rows.push_back(static_cast<unsigned char>(c >> 8));
            rows.push_back(static_cast<unsigned char>(c));
            rows.push_back(static_cast<unsigned char>(c >> 24));
        }
    }
    // The build's tool writes the file at once: it is whole or the build fails.
    if (node_write_png(path.c_str(), width, height, rows.data(), static_cast<int>(rows.size())))
        return {Placement::Written, 0};
    return {Placement::Failed, EIO};
}

} // namespace platform
