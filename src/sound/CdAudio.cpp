/*
 * Drives CD audio through a command-string device: each method sends text commands and reads short
 * replies. Most methods first call Present, which opens the device and asks whether media is
 * present, so when the device answers with empty text the queries return 0 or false and the
 * actions do nothing. Methods that switch to milliseconds switch back to tmsf afterwards, which
 * Track and TrackPosition read. Command checks a game's string by its verb and device before
 * sending it.
 */
#include "sound/CdAudio.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

namespace velto {
namespace {

constexpr std::size_t kCommandBuffer = 255;
constexpr std::string_view kTmsf = "set cdaudio time format tmsf wait";
constexpr std::string_view kMilliseconds = "set cdaudio time format milliseconds wait";

// A reply read as a number from its decimal digits, 0 when it has none.
int ReplyNumber(std::string_view reply) {
    // Non-digits are skipped and digits anywhere are joined, e.g. "12:03" gives 1203; the cap
    // stops growth after nine digits, so the result fits an int.
    long long n = 0;
    for (char c : reply)
        if (c >= '0' && c <= '9' && n < 100000000) n = n * 10 + (c - '0');
    return static_cast<int>(n);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

CCdAudio::CCdAudio(CdCommandDevice device) : m_device(std::move(device)) {}

std::string CCdAudio::Send(std::string_view command, std::size_t bufferSize) {
    // Without a device every reply is empty.
    if (!m_device) return {};
    std::string reply = m_device(command);
    // The reply buffer holds its text and a terminating zero.
    if (reply.size() >= bufferSize) reply.resize(bufferSize - 1);
    return reply;
}

int CCdAudio::SendForNumber(std::string_view command) {
    return ReplyNumber(Send(command));
}

void CCdAudio::Init() {
    Send("close cdaudio");
    Send("open cdaudio");
}

bool CCdAudio::Present() {
    Send("open cdaudio");
    return Send("status cdaudio media present") == "true";
}

int CCdAudio::Number() {
    if (!Present()) return 0;
    Send("open cdaudio");
    return SendForNumber("status cdaudio number of tracks");
}

bool CCdAudio::Playing() {
    return Present() && Send("status cdaudio mode") == "playing";
}

bool CCdAudio::Paused() {
    if (!Present()) return false;
    // A stopped drive also counts as paused; the mode is asked for a second time when the first
    // reply is not "paused".
    return Send("status cdaudio mode") == "paused" || Send("status cdaudio mode") == "stopped";
}

int CCdAudio::Track() {
    if (!Present()) return 0;
    Send(kTmsf);
    // In tmsf the first two characters are the track, e.g. "03:01:20:00" gives 3.
    return ReplyNumber(Send("status cdaudio position").substr(0, 2));
}

int CCdAudio::Length() {
    if (!Present()) return 0;
    Send("set cdaudio time format ms wait");
    const int length = SendForNumber("status cdaudio length wait");
    Send(kTmsf);
    return length;
}

int CCdAudio::TrackLength(int track) {
    // Only tracks 1 to Number() have a length.
    if (!Present() || track < 1 || track > Number()) return 0;
    Send(kMilliseconds);
    const int length = SendForNumber("status cdaudio length track " + std::to_string(track));
    Send(kTmsf);
    return length;
}

int CCdAudio::Position() {
    if (!Present()) return 0;
    Send(kMilliseconds);
    const int position = SendForNumber("status cdaudio position");
    Send(kTmsf);
    return position;
}

int CCdAudio::TrackPosition() {
    if (!Present()) return 0;
    Send(kTmsf);
    // "tt:mm:ss:ff": minutes are characters 4-5, seconds 7-8.
    const std::string reply = Send("status cdaudio position");
    const int minutes = reply.size() > 3 ? ReplyNumber(reply.substr(3, 2)) : 0;
    const int seconds = reply.size() > 6 ? ReplyNumber(reply.substr(6, 2)) : 0;
    return minutes * 60000 + seconds * 1000;
}

void CCdAudio::Play(int first, int last) {
    if (!Present()) return;
    Send(kTmsf);
    // The time format is set even when the range is empty and nothing plays.
    if (last < first) return;
    if (first < 1) first = 1;
    // Plays up to the track after last, e.g. first 2 and last 4 on a ten-track disc send "from 2
    // to 5"; when last is the final track or beyond, play runs to the end.
    if (last < Number())
        Send("play cdaudio from " + std::to_string(first) + " to " + std::to_string(last + 1));
    else
        Send("play cdaudio from " + std::to_string(first));
}

void CCdAudio::Stop() {
    if (Present()) Send("stop cdaudio");
}

void CCdAudio::Pause() {
    if (Present()) Send("pause cdaudio");
}

void CCdAudio::Resume() {
    if (Present()) Send("play cdaudio");
}

void CCdAudio::SetPosition(int ms) {
    if (!Present()) return;
    Send(kMilliseconds);
    const std::string at = std::to_string(ms);
    // A playing disc restarts from the new point, while a stopped one only seeks, so the play
    // state is kept.
    Send(Playing() ? "play cdaudio from " + at : "seek cdaudio to " + at);
    Send("set cdaudio time format tmsf");
}

void CCdAudio::SetTrackPosition(int ms) {
    if (!Present()) return;
    const int track = Track();
    if (track < 1) return;
    const std::string at =
        std::to_string(track) + ":" + std::to_string(ms / 60000) + ":" + std::to_string(ms % 60000 / 1000);
    Send(kTmsf);
    Send(Playing() ? "play cdaudio from " + at : "seek cdaudio to " + at);
    Send("set cdaudio time format tmsf");
}

void CCdAudio::OpenDoor() {
    if (!Present()) return;
    Send("open cdaudio");
    Send("set cdaudio door open");
}

void CCdAudio::CloseDoor() {
    if (!Present()) return;
    Send("open cdaudio");
    Send("set cdaudio door closed");
}

std::string CCdAudio::Command(std::string_view command) {
    static constexpr std::array<std::string_view, 8> kVerbs = {"open", "close", "status", "set",
                                                               "play", "seek",  "stop",   "pause"};
    std::istringstream words(Lower(command));
    std::string verb, device;
    words >> verb >> device;
    // The lower-case copy is only for the check; the command is sent as given, cut to 254
    // characters.
    if (device != "cdaudio" || std::find(kVerbs.begin(), kVerbs.end(), verb) == kVerbs.end()) return {};
    return Send(command, kCommandBuffer);
}

} // namespace velto
