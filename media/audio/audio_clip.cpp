/*
 * Opens wave and MIDI files as voices, hands each voice to the engine's mixer and keeps just the
 * number the mixer returns. Later calls look the clip up by that number under the mixer's lock,
 * and do nothing, or answer false or 0, once the engine is shut down. End callbacks lie with the
 * engine instead, outside that lock.
 */
#include "media/audio/audio_clip.h"

#include "media/audio/audio_engine.h"
#include "media/audio/file_voices.h"

namespace tav::audio {

std::unique_ptr<AudioClip> AudioClip::OpenWave(const std::string& hostPath, ClipError* error) {
  AudioEngine* engine = AudioEngine::Open();
  if (engine == nullptr) {
    *error = ClipError::kNoDevice;
    return nullptr;
  }
  std::unique_ptr<ClipVoice> voice = OpenWaveVoice(hostPath, error);
  if (!voice) return nullptr;
  return std::unique_ptr<AudioClip>(new AudioClip(engine->Locked()->AddClip(std::move(voice))));
}

std::unique_ptr<AudioClip> AudioClip::OpenMidi(const std::string& hostPath, ClipError* error) {
  AudioEngine* engine = AudioEngine::Open();
  if (engine == nullptr) {
    *error = ClipError::kNoDevice;
    return nullptr;
  }
  // TheSynthesiser locks the mixer itself when it makes one, and the mutex is not recursive, so
  // this must run before the lock below is taken.
  std::unique_ptr<ClipVoice> voice = OpenMidiVoice(hostPath, engine->TheSynthesiser(), error);
  if (!voice) return nullptr;
  return std::unique_ptr<AudioClip>(new AudioClip(engine->Locked()->AddClip(std::move(voice))));
}

AudioClip::~AudioClip() {
  if (AudioEngine* engine = AudioEngine::IfOpen()) {
    engine->ForgetClipEnd(id_);
    engine->Locked()->RemoveClip(id_);
  }
}

void AudioClip::Play(std::function<void()> onEnd) {
  AudioEngine* engine = AudioEngine::IfOpen();
  if (engine == nullptr) return;
  // Needed even without a new `onEnd`: the callback of the play being replaced would otherwise
  // stay registered and run at this one's end.
  engine->ForgetClipEnd(id_);
  engine->Locked()->StartClip(id_);
  if (onEnd) engine->WhenClipEnds(id_, std::move(onEnd));
}

void AudioClip::Pause() {
  if (AudioEngine* engine = AudioEngine::IfOpen()) {
    engine->ForgetClipEnd(id_);
    engine->Locked()->HaltClip(id_);
  }
}

void AudioClip::Stop() {
  if (AudioEngine* engine = AudioEngine::IfOpen()) {
    engine->ForgetClipEnd(id_);
    // One lock spans halt and rewind, so no block is rendered between them; a second Locked() here
    // would deadlock.
    AudioEngine::Lock mixer = engine->Locked();
    mixer->HaltClip(id_);
    if (ClipVoice* clip = mixer->Clip(id_)) clip->SeekMs(0);
  }
}

void AudioClip::Seek(int64_t ms) {
  if (AudioEngine* engine = AudioEngine::IfOpen()) {
    AudioEngine::Lock mixer = engine->Locked();
    if (ClipVoice* clip = mixer->Clip(id_)) clip->SeekMs(ms);
  }
}

bool AudioClip::Playing() const {
  AudioEngine* engine = AudioEngine::IfOpen();
  return engine != nullptr && engine->Locked()->ClipPlaying(id_);
}

int64_t AudioClip::PositionMs() const { return AskVoice(&ClipVoice::PositionMs); }

int64_t AudioClip::LengthMs() const { return AskVoice(&ClipVoice::LengthMs); }

int64_t AudioClip::AskVoice(int64_t (ClipVoice::*question)()) const {
  AudioEngine* engine = AudioEngine::IfOpen();
  if (engine == nullptr) return 0;
  AudioEngine::Lock mixer = engine->Locked();
  ClipVoice* clip = mixer->Clip(id_);
  return clip != nullptr ? (clip->*question)() : 0;
}

}  // namespace tav::audio
