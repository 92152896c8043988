#pragma once
// CD audio, driven by command strings ("open cdaudio", "status cdaudio mode", ...) sent to a
// device that answers each with a short reply. This machine has no CD drive: the default
// device answers every command with an empty reply, so no disc is ever present.

#include <functional>
#include <string>
#include <string_view>

namespace velto {

// Answers one command string; the reply is cut to the caller's buffer.
using CdCommandDevice = std::function<std::string(std::string_view command)>;

class CCdAudio {
public:
    explicit CCdAudio(CdCommandDevice device = {});

    void Init(); // closes and opens the drive again
    bool Present();
    int Number(); // tracks on the disc
    bool Playing();
    bool Paused();
    int Track();
    int Length(); // milliseconds
    int TrackLength(int track);
    int Position();      // milliseconds into the disc
    int TrackPosition(); // milliseconds into the current track
    void Play(int first, int last);
    void Stop();
    void Pause();
    void Resume();
    void SetPosition(int ms);
    void SetTrackPosition(int ms);
    void OpenDoor();
    void CloseDoor();

    // A command string from a game: only the CD commands above reach the device (anything
    // else could open or write files); every other command gets an empty reply.
    std::string Command(std::string_view command);

private:
    std::string Send(std::string_view command, std::size_t bufferSize = 20);
    int SendForNumber(std::string_view command);

    CdCommandDevice m_device;
};

} // namespace velto
