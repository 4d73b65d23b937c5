// The audio stream's libraries (the synthesiser, sound files, the sound server), loaded
// the first time one of their functions is called instead of when the program starts:
// with everything they bring along they are over forty shared libraries, which every
// start would map and relocate for a session that may never make a sound.
//
// Each function the audio stream calls is defined here under its own name, with the
// declaration of the library's own header, and calls the library's function, found once.
// A library that cannot be loaded gives what its function gives on failure: no object
// from the functions that make one (the callers' ordinary failure path), an empty text
// for an error message; the rest are only reached through an object that was made.

#include <dlfcn.h>
#include <fluidsynth.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include <initializer_list>

namespace {

struct Library {
  const char* soname;
  void* handle;
};

// The sonames the headers above are for.
Library gFluidSynth{"libfluidsynth.so.3", nullptr};
Library gSndFile{"libsndfile.so.1", nullptr};
Library gPulseSimple{"libpulse-simple.so.0", nullptr};  // and libpulse, which it needs

void* Find(Library& library, const char* name) {
  // Loaded at most once for all threads: the first call of each function below is made
  // under the function's own static initialisation, which the language makes safe.
  static const bool loaded = [] {
    for (Library* l : {&gFluidSynth, &gSndFile, &gPulseSimple}) l->handle = dlopen(l->soname, RTLD_NOW | RTLD_LOCAL);
    return true;
  }();
  (void)loaded;
  return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}

template <class F>
F* Function(Library& library, const char* name) {
  return reinterpret_cast<F*>(Find(library, name));
}

}  // namespace

// One definition: `library` and `name` find the function, of the type of its declaration.
#define TAV_CALL(library, name, fallback, ...)                                   \
  static auto* const f = Function<decltype(::name)>(library, #name);              \
  if (f == nullptr) return fallback;                                             \
  return f(__VA_ARGS__)

extern "C" {

// FluidSynth.
fluid_settings_t* new_fluid_settings(void) { TAV_CALL(gFluidSynth, new_fluid_settings, nullptr); }
void delete_fluid_settings(fluid_settings_t* s) { TAV_CALL(gFluidSynth, delete_fluid_settings, , s); }
int fluid_settings_setint(fluid_settings_t* s, const char* name, int val) {
  TAV_CALL(gFluidSynth, fluid_settings_setint, FLUID_FAILED, s, name, val);
}
int fluid_settings_setnum(fluid_settings_t* s, const char* name, double val) {
  TAV_CALL(gFluidSynth, fluid_settings_setnum, FLUID_FAILED, s, name, val);
}
int fluid_settings_setstr(fluid_settings_t* s, const char* name, const char* str) {
  TAV_CALL(gFluidSynth, fluid_settings_setstr, FLUID_FAILED, s, name, str);
}
fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data) {
  TAV_CALL(gFluidSynth, fluid_set_log_function, nullptr, level, fun, data);
}
int fluid_is_soundfont(const char* filename) { TAV_CALL(gFluidSynth, fluid_is_soundfont, 0, filename); }
fluid_synth_t* new_fluid_synth(fluid_settings_t* s) { TAV_CALL(gFluidSynth, new_fluid_synth, nullptr, s); }
void delete_fluid_synth(fluid_synth_t* synth) { TAV_CALL(gFluidSynth, delete_fluid_synth, , synth); }
int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
  TAV_CALL(gFluidSynth, fluid_synth_sfload, FLUID_FAILED, synth, filename, reset_presets);
}
int fluid_synth_noteon(fluid_synth_t* synth, int chan, int key, int vel) {
  TAV_CALL(gFluidSynth, fluid_synth_noteon, FLUID_FAILED, synth, chan, key, vel);
}
int fluid_synth_noteoff(fluid_synth_t* synth, int chan, int key) {
  TAV_CALL(gFluidSynth, fluid_synth_noteoff, FLUID_FAILED, synth, chan, key);
}
int fluid_synth_cc(fluid_synth_t* synth, int chan, int ctrl, int val) {
  TAV_CALL(gFluidSynth, fluid_synth_cc, FLUID_FAILED, synth, chan, ctrl, val);
}
int fluid_synth_pitch_bend(fluid_synth_t* synth, int chan, int val) {
  TAV_CALL(gFluidSynth, fluid_synth_pitch_bend, FLUID_FAILED, synth, chan, val);
}
int fluid_synth_program_change(fluid_synth_t* synth, int chan, int program) {
  TAV_CALL(gFluidSynth, fluid_synth_program_change, FLUID_FAILED, synth, chan, program);
}
int fluid_synth_all_notes_off(fluid_synth_t* synth, int chan) {
  TAV_CALL(gFluidSynth, fluid_synth_all_notes_off, FLUID_FAILED, synth, chan);
}
int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff,
                            int rincr) {
  TAV_CALL(gFluidSynth, fluid_synth_write_float, FLUID_FAILED, synth, len, lout, loff, lincr, rout, roff, rincr);
}
fluid_player_t* new_fluid_player(fluid_synth_t* synth) { TAV_CALL(gFluidSynth, new_fluid_player, nullptr, synth); }
void delete_fluid_player(fluid_player_t* player) { TAV_CALL(gFluidSynth, delete_fluid_player, , player); }
int fluid_player_add_mem(fluid_player_t* player, const void* buffer, size_t len) {
  TAV_CALL(gFluidSynth, fluid_player_add_mem, FLUID_FAILED, player, buffer, len);
}
int fluid_player_play(fluid_player_t* player) { TAV_CALL(gFluidSynth, fluid_player_play, FLUID_FAILED, player); }
int fluid_player_stop(fluid_player_t* player) { TAV_CALL(gFluidSynth, fluid_player_stop, FLUID_FAILED, player); }
int fluid_player_seek(fluid_player_t* player, int ticks) {
  TAV_CALL(gFluidSynth, fluid_player_seek, FLUID_FAILED, player, ticks);
}
int fluid_player_get_status(fluid_player_t* player) {
  TAV_CALL(gFluidSynth, fluid_player_get_status, FLUID_PLAYER_DONE, player);
}
int fluid_player_get_current_tick(fluid_player_t* player) {
  TAV_CALL(gFluidSynth, fluid_player_get_current_tick, FLUID_FAILED, player);
}

// libsndfile.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* sfinfo) { TAV_CALL(gSndFile, sf_open, nullptr, path, mode, sfinfo); }
int sf_close(SNDFILE* sndfile) { TAV_CALL(gSndFile, sf_close, 0, sndfile); }
sf_count_t sf_seek(SNDFILE* sndfile, sf_count_t frames, int whence) {
  TAV_CALL(gSndFile, sf_seek, -1, sndfile, frames, whence);
}
sf_count_t sf_readf_float(SNDFILE* sndfile, float* ptr, sf_count_t frames) {
  TAV_CALL(gSndFile, sf_readf_float, 0, sndfile, ptr, frames);
}
sf_count_t sf_writef_float(SNDFILE* sndfile, const float* ptr, sf_count_t frames) {
  TAV_CALL(gSndFile, sf_writef_float, 0, sndfile, ptr, frames);
}
const char* sf_strerror(SNDFILE* sndfile) { TAV_CALL(gSndFile, sf_strerror, "", sndfile); }

// The sound server's simple interface.
pa_simple* pa_simple_new(const char* server, const char* name, pa_stream_direction_t dir, const char* dev,
                         const char* stream_name, const pa_sample_spec* ss, const pa_channel_map* map,
                         const pa_buffer_attr* attr, int* error) {
  static auto* const f = Function<decltype(::pa_simple_new)>(gPulseSimple, "pa_simple_new");
  if (f == nullptr) {
    if (error != nullptr) *error = PA_ERR_NOTSUPPORTED;
    return nullptr;
  }
  return f(server, name, dir, dev, stream_name, ss, map, attr, error);
}
void pa_simple_free(pa_simple* s) { TAV_CALL(gPulseSimple, pa_simple_free, , s); }
int pa_simple_write(pa_simple* s, const void* data, size_t bytes, int* error) {
  TAV_CALL(gPulseSimple, pa_simple_write, -1, s, data, bytes, error);
}
int pa_simple_drain(pa_simple* s, int* error) { TAV_CALL(gPulseSimple, pa_simple_drain, -1, s, error); }
const char* pa_strerror(int error) { TAV_CALL(gPulseSimple, pa_strerror, "", error); }

}  // extern "C"
