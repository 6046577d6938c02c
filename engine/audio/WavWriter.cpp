/*
 * Builds a whole 16-bit PCM WAV file in memory, a 44-byte header and then the samples, and writes
 * it to disk with one call. The two Put helpers append each field in file order, so the sizes must
 * be known before the first byte goes in.
 */
#include "engine/audio/WavWriter.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {
namespace {
// Appends the low `bytes` bytes of value, lowest first, as WAV needs on any host: 0x1234 with 2
// bytes gives 34 12.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void Put(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
} // namespace

std::string WavWriter::Write(const AudioClip& clip, const std::filesystem::path& file) {
    if (clip.channels <= 0 || clip.sampleRate <= 0)
        return "cannot write " + file.string() + ": clip has no format";
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels);
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // This size counts what follows the field itself, so the 44-byte header adds 44 - 8 = 36.
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    // Bytes per second: mono at 44100 gives 88200.
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    Put(out, "data");
    Put(out, dataBytes, 4);
    for (const std::int16_t s : clip.Samples())
        Put(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(s)), 2);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) return "cannot write " + file.string();
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) return "cannot write " + file.string() + " (disk full?)";
    return {};
}
} // namespace engine
