/** @file output.cpp Writes rendered sound as 16-bit PCM WAV or as Ogg Vorbis (libvorbisenc). */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "audio.h"

namespace audio {
namespace {

// Lets a File close its handle when it goes out of scope, so each early return in write_whole
// still closes the temporary file.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Writes the low 16 bits little-endian, low byte first: 0x1234 becomes 0x34 then 0x12.
void put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
// Writes the low half before the high half, so the whole 32-bit value comes out little-endian.
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Scales by 32767 after clamping, so -1.0 gives -32767 and -32768 is never produced; 0.5 gives
// 16383.5, which rounds to 16384.
int16_t to_int16(float s) {
    const float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}

// Writes to `path` through a temporary name, so a failed run leaves no
// half-written file behind for the build to take as done.
bool write_whole(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string temp = path + ".part";
    {
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f) return false;
        if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return false;
        // Flushing inside the block reports buffered write errors, and leaving the block closes
        // the file before the rename.
        if (std::fflush(f.get()) != 0) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

bool write_wav(const std::string& path, const Pcm& pcm) {
    // Each sample takes two bytes, and the samples of all channels are interleaved in one vector.
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<unsigned char> b;
    b.reserve(44 + data_bytes);
    for (char c : std::string("RIFF")) b.push_back(c);
    // The RIFF size counts everything after this field: the header's remaining 36 bytes plus the
    // sample data.
    put32(b, 36 + data_bytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(c);
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, pcm.channels);
    put32(b, kSampleRate);
    // Byte rate is frames per second times channels times two bytes; the block align below is one
    // frame, for example 4 bytes in stereo.
    put32(b, kSampleRate * pcm.channels * 2);
    put16(b, pcm.channels * 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(c);
    put32(b, data_bytes);
    // The unsigned cast keeps the two's-complement bits, so -1 is written as 0xFFFF.
    for (float s : pcm.samples) put16(b, static_cast<uint16_t>(to_int16(s)));
    return write_whole(path, b);
}

bool write_ogg(const std::string& path, const Pcm& pcm, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, kSampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x546f6c76);  // a fixed serial number keeps the output deterministic
    std::vector<unsigned char> bytes;
    ogg_page page;
    auto take_page = [&]() {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };
    {
        ogg_packet header, header_comment, header_code;
        // The three header packets are flushed onto pages of their own, so the audio packets begin
        // on a fresh page.
        vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &header_comment);
        ogg_stream_packetin(&stream, &header_code);
        while (ogg_stream_flush(&stream, &page) != 0) take_page();
    }
    const int64_t frames = pcm.frames();
    constexpr int64_t kChunk = 4096;
    // Feeds at most kChunk frames per pass. For 10000 frames the passes take 4096, 4096 and 1808
    // frames, and then one pass signals the end. The break comes after draining, so the final
    // packets still reach the stream.
    for (int64_t at = 0;; at += kChunk) {
        const int64_t n = std::min(kChunk, frames - at);
        if (n <= 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (int64_t i = 0; i < n; i++)
                for (int c = 0; c < pcm.channels; c++)
                    buffer[c][i] = pcm.samples[(at + i) * pcm.channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        // pageout returns only full pages; the flush after the loop writes out the last partial
        // page.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) take_page();
            }
        }
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) take_page();
    // Tears the encoder down in the reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return write_whole(path, bytes);
}

}  // namespace audio
