#include "media/sound_primitives.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/exit_procedures.h"
#include "core/heap/stacks.h"
#include "core/primitives/logo_options.h"
#include "core/services/console.h"
#include "core/services/sound_services.h"
#include "media/audio/audio_engine.h"
#include "media/music_strings.h"
#include "media/sound_output.h"
#include "platform/host_path.h"
#include "platform/ini_file.h"

namespace tav {
namespace {

// Inputs are read in place, the first deepest. A wait lets messages through, and a
// collection may move every cell meanwhile, so no value is kept across a sound: each is
// found again from the operand stack by its input and its place in the list.
Value Input(int inputs, int index) { return PickOperand(inputs - 1 - index); }

Value Element(int inputs, int index, uint32_t place) {
  Value list = Input(inputs, index);
  for (uint32_t i = 0; i < place && list; ++i) list = ListNext(list);
  return ListFirst(list);
}

uint32_t Length(Value list) {
  uint32_t n = 0;
  for (; list; list = ListNext(list)) ++n;
  return n;
}

bool SoundOff() { return LogoOptions.sound == 0; }

// One pair: frequency and duration, each 1..65535.
void PlayPair(Value frequency, Value duration) {
  int32_t hertz = GetIntegerInput(frequency, 1, 65535);
  if (ErrorState.ErrorCode != 0) return;
  int32_t ms = GetIntegerInput(duration, 1, 65535);
  if (ErrorState.ErrorCode != 0) return;
  TheSoundOutput().PlayTone(static_cast<uint32_t>(hertz), static_cast<uint32_t>(ms));
}

void Sound(int inputs) {
  if (!SoundOff()) {
    SetError(0);
    int pending = -1;  // the input of a frequency word that waits for its duration
    for (int i = 0; i < inputs && ErrorState.ErrorCode == 0; ++i) {
      Value v = Input(inputs, i);
      if (IsList(v) || !v) {
        pending = -1;
        uint32_t n = Length(v);
        for (uint32_t k = 0; k + 1 < n && ErrorState.ErrorCode == 0; k += 2) {
          PlayPair(Element(inputs, i, k), Element(inputs, i, k + 1));
        }
      } else if (pending < 0) {
        pending = i;
      } else {
        PlayPair(Input(inputs, pending), Input(inputs, i));
        pending = -1;
      }
    }
    if (ErrorState.ErrorCode == 0 && pending >= 0) SetError(kErrorTooManyInputs);
  }
  DropOperands(inputs);
}

// Plays one word as a music string, the word being the datum of whatever fails.
void PlayWord(Value word) {
  SetErrorDatum(word);
  ByteString text = GetString(word);
  uint16_t code = PlayMusicString(Music(), text, TheSoundOutput());
  if (code != 0 && ErrorState.ErrorCode == 0) SetErrorCode(code);
}

void Play(int inputs) {
  if (!SoundOff()) {
    SetError(0);
    OpenMidiOut();
    for (int i = 0; i < inputs && ErrorState.ErrorCode == 0; ++i) {
      Value v = Input(inputs, i);
      if (IsImage(v)) {
        SetError(kErrorBadWord, v);
      } else if (IsWord(v)) {
        PlayWord(v);
      } else {
        uint32_t n = Length(v);
        for (uint32_t k = 0; k < n && ErrorState.ErrorCode == 0; ++k) {
          Value e = Element(inputs, i, k);
          if (!IsWord(e) || IsImage(e)) {
            SetError(kErrorBadWord, e);
          } else {
            PlayWord(e);
          }
        }
      }
    }
    if (ErrorState.ErrorCode == 0) SetErrorDatum(Value());
    CloseMidiOut();
  }
  DropOperands(inputs);
}

bool IsEmptyListOrListOfEmpty(Value v) {
  if (IsEmptyList(v)) return true;
  return IsList(v) && !ListNext(v) && IsEmptyList(ListFirst(v));
}

void PlayWave(int inputs) {
  if (!SoundOff()) {
    SetError(0);
    for (int i = 0; i < inputs && ErrorState.ErrorCode == 0; ++i) {
      Value v = Input(inputs, i);
      bool last = i + 1 == inputs;
      if (IsImage(v)) {
        SetError(kErrorBadWord, v);
      } else if (IsWord(v)) {
        SetErrorDatum(v);
        if (WordLength(v) > 0) PlayWaveFile(WordText(v), last);
      } else if (IsEmptyListOrListOfEmpty(v)) {
        if (last) PlayWaveFile(ByteString(), false);
      } else {
        uint32_t n = Length(v);
        for (uint32_t k = 0; k < n && ErrorState.ErrorCode == 0; ++k) {
          Value e = Element(inputs, i, k);
          if (IsEmptyList(e)) continue;
          if (CheckNonImageWord(e)) break;
          SetErrorDatum(e);
          PlayWaveFile(WordText(e), last && k + 1 == n);
        }
      }
    }
    if (ErrorState.ErrorCode == 0) SetErrorDatum(Value());
  }
  DropOperands(inputs);
}

void Wait() {
  int32_t ms = PopIntegerInput(1, 65535);
  if (ErrorState.ErrorCode != 0) return;
  WaitMilliseconds(static_cast<uint32_t>(ms));
}

void ResetTheMusic() { ResetMusicState(Music()); }

const SoundService kService = {Sound, Play, PlayWave, Wait, NoteIsTimed, ResetTheMusic};

}  // namespace

void InstallSound() {
  // WIN.INI [tavrino] SoundFont= names the SoundFont of the synthesiser, a host path.
  ByteString setting = GetProfileString("tavrino", "SoundFont", ByteString());
  audio::AudioEngine::SetSoundFontSetting(setting.empty() ? std::string() : HostPath(setting));
  InstallSoundService(&kService);
  InstallExitProcedure([] { audio::AudioEngine::Shutdown(); });
}

}  // namespace tav
