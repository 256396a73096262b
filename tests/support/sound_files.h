/** @file sound_files.h
 * Writes small WAV and Ogg Vorbis files for tests and benchmarks.
 */
#pragma once

#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsound {

// Appends the low `bytes` bytes of v, least significant first, as WAV fields are little-endian;
// e.g. v = 0x1234 with bytes = 2 gives 0x34 then 0x12, and any higher bytes are dropped.
inline void put_le(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

/// A WAV file's bytes: format tag (1 PCM, 3 float, 7 mu-law, ...), sample
/// bits and the sample data as it is to be stored.
inline std::string wav_bytes_raw(int format, int rate, int channels, int bits, const std::string& data) {
    // RIFF's size field counts everything after its own eight bytes: 4 for "WAVE", 24 for the fmt
    // chunk with its header, and 8 for the data chunk header, hence 36 plus the data.
    std::string out = "RIFF";
    put_le(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    // A fmt body of 16 bytes is the plain form, with no extension after the bits field.
    put_le(out, 16, 4);
    put_le(out, static_cast<uint32_t>(format), 2);
    put_le(out, static_cast<uint32_t>(channels), 2);
    put_le(out, static_cast<uint32_t>(rate), 4);
    // Byte rate and block size follow from the other fields; e.g. 44100 Hz, 2 channels and 16 bits
    // give 176400 bytes a second and 4 bytes a frame.
    put_le(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    put_le(out, static_cast<uint32_t>(channels * bits / 8), 2);
    put_le(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    put_le(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

/// A 16-bit PCM WAV file's bytes; samples interleaved.
inline std::string wav_bytes(int rate, int channels, const std::vector<int16_t>& samples) {
    std::string data;
    // Each signed sample is stored as its 16-bit two's-complement pattern, low byte first, so -1
    // becomes ff ff.
    for (int16_t s : samples) put_le(data, static_cast<uint16_t>(s), 2);
    return wav_bytes_raw(1, rate, channels, 16, data);
}

/// An Ogg Vorbis file's bytes; samples interleaved, in -1..1.
inline std::string ogg_bytes(int rate, int channels, const std::vector<float>& samples) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Quality 0.5 on libvorbis's VBR scale; when the encoder rejects this rate and channel count,
    // the result is an empty string.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comments, codebooks;
    // The three header packets go in first and are flushed onto their own pages before any audio,
    // because the header pages must open the stream.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Appends one finished page, header then body.
    auto take = [&](ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    while (ogg_stream_flush(&os, &page)) take(page);
    // Frames are counted across all channels, so a trailing partial frame is dropped.
    size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        // At most 1024 frames go in each pass; e.g. 2500 frames go in as 1024, 1024 and 452, then
        // one pass with 0.
        size_t n = frames - at < 1024 ? frames - at : 1024;
        if (n > 0) {
            // The analysis buffer is planar, one array per channel, so the interleaved input is
            // split here.
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c];
        }
        // Writing zero frames tells the encoder the input has ended, so it emits its last packets
        // and the page marked end of stream.
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        at += n;
        // Drains every ready block, then every packet, then every full page; eos is set once the
        // page carrying the end-of-stream flag comes out.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    take(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // After the end-of-input pass, any partly filled page is forced out, and eos is then set
        // regardless so the loop ends even when no page carried the flag.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page)) {
                take(page);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    // Teardown runs in the reverse order of the setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Creates or truncates the file; the result is true only when every byte was written and the close
// succeeded too.
inline bool write_file(const char* host_path, const std::string& bytes) {
    FILE* f = std::fopen(host_path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

/// A stereo sine of the given frequency and amplitude (0..1), `frames` long.
inline std::vector<float> sine(int rate, double hz, double amplitude, size_t frames) {
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // The constant is 2π; e.g. at rate 44100 and 441 Hz, one period spans 100 frames, and both
        // channels get the same value.
        float v = static_cast<float>(amplitude * __builtin_sin(6.283185307179586 * hz * i / rate));
        out[i * 2] = v;
        out[i * 2 + 1] = v;
    }
    return out;
}

/// Mean absolute sample value of frames [from, to) of a stereo buffer.
inline double loudness(const std::vector<int16_t>& mix, size_t from, size_t to) {
    double sum = 0;
    // from and to count frames, so the sums run over both channels' samples; e.g. frames [10, 20)
    // average 20 samples, and an empty range gives 0.
    for (size_t i = from * 2; i < to * 2; ++i) sum += std::abs(mix[i]);
    return to > from ? sum / static_cast<double>((to - from) * 2) : 0;
}

}  // namespace testsound
