/*
 * Plays the drill's sound cues. A stem is picked at random from one kind's row of the shared sound
 * table, or is a fixed stem for the completion-screen cues. It becomes a .wav path under
 * soundFolder and is played to its end. The answer sounds share a failure counter in SharedState:
 * a success resets it, three failures in a row pass silently, and the next one shows a critical
 * message with soundResult and ends the program. The completion-screen sounds ignore the outcome,
 * but they still overwrite soundCommand and soundResult.
 */
#include "drill/sound_cues.h"

#include "core/catalogue.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

namespace tavelo::drill {

namespace {

bool playAnswerSound(SharedState& state, platform::Services& services, Navigator& navigator,
                     int kind, const std::function<void()>& beforeMessage) {
  // On failure, playSoundFile has already stored the failure's message in soundResult, which the
  // message below appends.
  if (playSoundFile(state, services, chooseSoundStem(state, services, kind))) {
    state.soundFailures = 0;
    return true;
  }
  // With kSilentSoundFailures = 3, three failures in a row raise the counter to 1, 2 and 3 and
  // still return true. The fourth failure finds it at 3 and falls through to the message.
  if (state.soundFailures < kSilentSoundFailures) {
    ++state.soundFailures;
    return true;
  }
  // Runs before the modal dialog, so the caller can stop whatever could still act while the dialog
  // waits.
  if (beforeMessage) {
    beforeMessage();
  }
  services.dialogs.critical(
      nullptr, QStringLiteral("音声エラー"),
      QStringLiteral("音声がでません。先生を呼びなさい。\r\n") + state.soundResult);
  navigator.endProgram(1);
  return false;
}

}  // namespace

QString chooseSoundStem(const SharedState& state, platform::Services& services, int kind) {
  const int count = state.soundStemCount[kind];
  // Rows of the table start at 1, so the random value is shifted by one; a kind with no counted
  // stems falls back to row 1.
  const int row = count > 0 ? services.random.below(count) + 1 : 1;
  return state.soundStems[kind][row];
}

bool playSoundFile(SharedState& state, platform::Services& services, const QString& stem) {
  state.soundCommand = state.soundFolder + stem + QStringLiteral(".wav");
  const Status failure = services.sound.playToEnd(state.soundCommand);
  // soundResult holds "0" after a successful play, otherwise the failure's message.
  state.soundResult = failure ? failure->message : QStringLiteral("0");
  return !failure;
}

bool playCorrectSound(SharedState& state, platform::Services& services, Navigator& navigator,
                      const std::function<void()>& beforeMessage) {
  return playAnswerSound(state, services, navigator, kCorrectKind, beforeMessage);
}

bool playWrongSound(SharedState& state, platform::Services& services, Navigator& navigator,
                    const std::function<void()>& beforeMessage) {
  return playAnswerSound(state, services, navigator, kWrongKind, beforeMessage);
}

void playPersonalRecordSound(SharedState& state, platform::Services& services) {
  playSoundFile(state, services, chooseSoundStem(state, services, kPersonalRecordKind));
}

void playMinimumTimeSound(SharedState& state, platform::Services& services) {
  playSoundFile(state, services, chooseSoundStem(state, services, kMinimumTimeKind));
}

// The level-record and pass cues use one fixed stem each, with no random choice.
void playLevelRecordSound(SharedState& state, platform::Services& services) {
  playSoundFile(state, services, levelRecordSoundStem());
}

void playPassSound(SharedState& state, platform::Services& services) {
  playSoundFile(state, services, passSoundStem());
}

}  // namespace tavelo::drill
