/** @file cp932.cpp
 * CP932 <-> UTF-8 through iconv, skipping what does not convert.
 */
#include "media/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

/// One converter per direction, opened on first use and kept: text is
/// converted every frame and must not allocate each time.
struct Converter {
    std::mutex mutex;
    iconv_t cd = (iconv_t)-1;
    bool opened = false;
};

size_t convert(Converter& conv, const char* to, const char* from, const char* in, char* out, size_t out_size) {
    if (out_size == 0) return 0;
    out[0] = '\0';
    if (!in) return 0;
    std::lock_guard<std::mutex> guard(conv.mutex);
    if (!conv.opened) {
        conv.cd = iconv_open(to, from);
        conv.opened = true;
    }
    iconv_t cd = conv.cd;
    if (cd == (iconv_t)-1) {
        // No converter: keep the ASCII bytes, which both forms share.
        size_t n = 0;
        for (; in[n] && n + 1 < out_size; ++n) out[n] = (in[n] & 0x80) ? '?' : in[n];
        out[n] = '\0';
        return n;
    }
    char* src = const_cast<char*>(in);
    size_t src_left = std::strlen(in);
    char* dst = out;
    size_t dst_left = out_size - 1;
    while (src_left > 0 && dst_left > 0) {
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != (size_t)-1) break;
        if (errno == E2BIG) break;
        // An invalid or incomplete sequence: show one '?' and skip a byte.
        *dst++ = '?';
        --dst_left;
        ++src;
        --src_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    *dst = '\0';
    return static_cast<size_t>(dst - out);
}

}  // namespace

size_t Cp932ToUtf8(const char* in, char* out, size_t out_size) {
    static Converter conv;
    return convert(conv, "UTF-8", "CP932", in, out, out_size);
}

size_t Utf8ToCp932(const char* in, char* out, size_t out_size) {
    static Converter conv;
    return convert(conv, "CP932", "UTF-8", in, out, out_size);
}
