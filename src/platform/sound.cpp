#include "platform/sound.h"

#include "platform/files.h"
#include "platform/termination.h"

#include <SDL.h>

#include <algorithm>

namespace tavelo::platform {

namespace {

QString sdlError() {
  return QString::fromUtf8(SDL_GetError());
}

// A decoded cue; frees its samples at the end of the scope.
struct Cue {
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  Cue() = default;
  Cue(const Cue&) = delete;
  Cue& operator=(const Cue&) = delete;
  ~Cue() {
    if (samples != nullptr) SDL_FreeWAV(samples);
  }
  [[nodiscard]] Uint32 bytesPerSecond() const {
    return static_cast<Uint32>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  }
};

// Reads the file (a regular file of at most kMaxSoundFileBytes) and decodes it.
Status loadCue(const QString& wavPath, Cue& cue) {
  auto bytes = readRegularFile(wavPath, kMaxSoundFileBytes);
  if (!bytes) return bytes.error();
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->constData(), static_cast<int>(bytes->size()));
  if (stream == nullptr ||
      SDL_LoadWAV_RW(stream, 1, &cue.spec, &cue.samples, &cue.length) == nullptr) {
    return Error{QStringLiteral("音声ファイルを読めません（%1）: %2").arg(sdlError(), wavPath)};
  }
  return std::nullopt;
}

}  // namespace

SdlSoundPlayer::SdlSoundPlayer() {
  // SIGTERM and SIGINT belong to the program (platform/termination.h): SDL would otherwise
  // turn them into quit events that nobody reads, and the program would not end.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SdlSoundPlayer::~SdlSoundPlayer() {
  if (initialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

Status SdlSoundPlayer::playToEnd(const QString& wavPath) {
  if (!initialised_) {
    return Error{QStringLiteral("音声装置を初期化できません: ") + sdlError()};
  }
  if (endRequested()) return std::nullopt;
  Cue cue;
  if (Status failed = loadCue(wavPath, cue)) return failed;
  const Uint32 bytesPerSecond = cue.bytesPerSecond();
  const Uint32 frame =
      std::max<Uint32>(1, cue.spec.channels * (SDL_AUDIO_BITSIZE(cue.spec.format) / 8));
  const Uint32 longest = bytesPerSecond * kMaxCueSeconds / frame * frame;
  if (bytesPerSecond > 0 && cue.length > longest) {
    qWarning("sound cue longer than %d s, cut: %s", kMaxCueSeconds, qPrintable(wavPath));
    cue.length = longest;
  }
  // Short device buffers (23 ms at 44.1 kHz), so that a sound stops at once when asked to.
  cue.spec.samples = 1024;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &cue.spec, nullptr, 0);
  if (device == 0) {
    return Error{QStringLiteral("音声装置を開けません: ") + sdlError()};
  }
  Status status;
  if (SDL_QueueAudio(device, cue.samples, cue.length) != 0) {
    status = Error{QStringLiteral("音声を再生できません: ") + sdlError()};
  } else {
    SDL_PauseAudioDevice(device, 0);
    // Play to the end: wait until the device has taken every queued byte, then let the
    // last buffer drain. A request to end the program stops the sound at once.
    const Uint32 limitMs =
        bytesPerSecond > 0 ? cue.length * 1000ULL / bytesPerSecond + 2000U : 2000U;
    const Uint32 started = SDL_GetTicks();
    while (SDL_GetQueuedAudioSize(device) > 0 && SDL_GetTicks() - started < limitMs &&
           !endRequested()) {
      SDL_Delay(5);
    }
    if (endRequested()) {
      SDL_PauseAudioDevice(device, 1);
      SDL_ClearQueuedAudio(device);
    } else {
      SDL_Delay(cue.spec.freq > 0
                    ? 1000U * cue.spec.samples / static_cast<Uint32>(cue.spec.freq) + 10U
                    : 50U);
    }
  }
  SDL_CloseAudioDevice(device);
  return status;
}

Result<double> cueSeconds(const QString& wavPath) {
  Cue cue;
  if (Status failed = loadCue(wavPath, cue)) return *failed;
  const Uint32 bytesPerSecond = cue.bytesPerSecond();
  if (bytesPerSecond == 0) {
    return Error{QStringLiteral("音声ファイルを読めません: %1").arg(wavPath)};
  }
  return static_cast<double>(cue.length) / bytesPerSecond;
}

}  // namespace tavelo::platform
