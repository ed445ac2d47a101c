#pragma once

#include "platform/result.h"

#include <QString>

namespace tavelo::platform {

// The longest a cue plays: every cue holds the screen until it ends, so a longer sound
// (a piece of music put in a cue's place) is cut here. Ten seconds hold any fanfare.
inline constexpr int kMaxCueSeconds = 10;
// A cue file of more than this (over a minute of CD-quality sound) is refused unread.
inline constexpr qint64 kMaxSoundFileBytes = 16 * 1024 * 1024;

// Plays a WAV file to its end before returning; failures come back with a description.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual Status playToEnd(const QString& wavPath) = 0;
};

// Plays at most kMaxCueSeconds of a cue (a longer one is cut, with a warning on the error
// output) and stops at once when the program is asked to end (termination.h).
class SdlSoundPlayer final : public SoundPlayer {
 public:
  SdlSoundPlayer();
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer&) = delete;
  SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;
  Status playToEnd(const QString& wavPath) override;

 private:
  bool initialised_ = false;
};

// The length in seconds of a cue file as the player reads it; an Error (naming the file)
// when the player could not play it. For checking an installation.
[[nodiscard]] Result<double> cueSeconds(const QString& wavPath);

}  // namespace tavelo::platform
