/*
 * Carries out media command strings and answers with an error code and a reply text.
 * SendMediaCommand goes through Dispatch, which serves open, close and sysinfo itself and hands
 * the other verbs to DeviceCommand with the device found by its alias. The handlers share global
 * state: the open devices, the windows, the device makers, the file resolver and the waiter.
 * Opening and waiting let messages through, so the device list can change in the middle of a
 * command. A device type must be registered before a file can be opened with it.
 */
#include "media/media_control.h"

#include <QTimer>
#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "media/media_command.h"
#include "platform/host_path.h"
#include "platform/letter_case.h"
#include "platform/pump.h"

namespace tav {
namespace {

struct ErrorText {
  int error;
  const char* text;
};

// Our own wording; the error report shows it after "Įrenginio klaida:". Kept free of
// brackets and quotes, since it is read back as a Logo list.
constexpr ErrorText kErrorTexts[] = {
    {kMediaUnknownCommand, "Nežinoma įrenginio komanda."},
    {kMediaUnknownKeyword, "Komandoje yra nežinomas žodis."},
    {kMediaUnknownDevice, "Toks įrenginys neatidarytas ar nežinomas."},
    {kMediaMissingDevice, "Komandoje nenurodytas įrenginys."},
    {kMediaMissingParameter, "Komandai trūksta reikšmės."},
    {kMediaBadInteger, "Reikšmė turi būti sveikasis skaičius."},
    {kMediaOutOfRange, "Reikšmė už leistinų ribų."},
    {kMediaNoClosingQuote, "Trūksta uždarančios kabutės."},
    {kMediaDuplicateAlias, "Šis vardas jau suteiktas kitam įrenginiui."},
    {kMediaDeviceTypeRequired, "Nežinoma, koks įrenginys groja šią bylą."},
    {kMediaDeviceNotInstalled, "Tokio įrenginio šiame kompiuteryje nėra."},
    {kMediaFileNotFound, "Tokios bylos nėra."},
    {kMediaInvalidFile, "Byloje nėra įrašo, kurį įrenginys galėtų groti."},
    {kMediaOpenTimeout, "Byla neįkelta per skirtą laiką."},
    {kMediaCannotUseAll, "Žodis all šiai komandai netinka."},
    {kMediaUnsupported, "Įrenginys to daryti negali."},
    {kMediaBadTimeFormat, "Nežinomas laiko matas."},
    {kMediaNoWindow, "Nurodyto lango nėra."},
    {kMediaWaitBroken, "Laukimas nutrauktas."},
    {kMediaHardware, "Įrenginys sugedo grodamas."},
    {kMediaExtraWords, "Komandos gale yra nereikalingų žodžių."},
};

// One open device, owned by gDevices through a pointer, so its address holds while the vector
// grows. The PlayEnded handler relies on that address.
struct OpenDevice {
  uint32_t id = 0;
  std::string alias;  // as the user wrote it
  std::string key;    // the alias without regard to case
  std::string type;
  std::string file;   // as the command named it
  // True counts in frames, false in milliseconds. It affects just the numbers in commands and
  // replies; the device itself is given milliseconds.
  bool frames = false;  // time format
  std::unique_ptr<MediaDevice> device;
  // Null when no notice is owed. EndPendingNotify clears it, so one play reports its end once at
  // most.
  platform::MessageTarget* notifyTarget = nullptr;  // of the play that runs
};

// A static inside the function exists from the first call on, even when a type is registered while
// other globals are still being set up. The map's order is also the order in which sysinfo names
// the types.
std::map<std::string, MediaDeviceMaker>& Makers() {
  static std::map<std::string, MediaDeviceMaker> makers;
  return makers;
}
// In order of opening, which sysinfo follows when it numbers the open devices.
std::vector<std::unique_ptr<OpenDevice>> gDevices;
// The windows are not owned here; each has to be unregistered before it goes.
std::map<uint32_t, MediaWindow*> gWindows;
uint32_t gNextWindow = 1;

class PumpWaiter : public MediaWaiter {
 public:
  // False means that the time ran out or a break was asked for. The condition is tested before
  // either, so one that is met at the last moment still counts as done. The timer can fire only
  // while the pump handles events.
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs) override {
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { timedOut = true; });
    timer.start(timeoutMs);
    while (!done()) {
      if (timedOut || (breaks != nullptr && breaks())) return false;
      platform::pump(platform::PumpWait::kWait);
    }
    return true;
  }
  // Null means that nothing but the timeout can end the wait early.
  bool (*breaks)() = nullptr;
};
PumpWaiter gPumpWaiter;
std::string PlainFilePath(const std::string& name) { return HostPath(ByteString(name)); }
MediaFileResolver gResolver = PlainFilePath;
// The setters put the default back when given null, so the commands use the resolver and the
// waiter without a check.
MediaWaiter* gWaiter = &gPumpWaiter;

// The key stored at opening and the name looked up must both be folded here, or FindDevice would
// miss the device. Keywords use LowerAscii instead.
std::string FoldCase(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(LowerLetter1257(static_cast<uint8_t>(c)));
  return key;
}

// Null when no device has the alias. The pointer holds only until that device is closed, which can
// happen whenever messages are let through.
OpenDevice* FindDevice(std::string_view alias) {
  const std::string key = FoldCase(alias);
  for (auto& d : gDevices) {
    if (d->key == key) return d.get();
  }
  return nullptr;
}

void PostNotify(platform::MessageTarget* target, intptr_t flag, uint32_t id) {
  if (target != nullptr) platform::PostMessage(target, kMediaNotifyMessage, flag, id);
}

// A play that was waiting to notify ends another way.
void EndPendingNotify(OpenDevice& d, intptr_t flag) {
  // The target is cleared before posting, so a second end of the same play finds nothing left to
  // report.
  platform::MessageTarget* target = d.notifyTarget;
  d.notifyTarget = nullptr;
  PostNotify(target, flag, d.id);
}

std::string TypeOfExtension(const std::string& file) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.find_last_of("/\\");
  // A dot in front of the last slash belongs to a folder: "a.b/film" has no type, while "film.AVI"
  // is "digitalvideo".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  const std::string ext = LowerAscii(file.substr(dot + 1));
  static const std::map<std::string, std::string> kTypes = {
      {"avi", "digitalvideo"}, {"mpg", "digitalvideo"},  {"mpeg", "digitalvideo"}, {"mp4", "digitalvideo"},
      {"mov", "digitalvideo"}, {"webm", "digitalvideo"}, {"ogv", "digitalvideo"},  {"wav", "waveaudio"},
      {"mid", "sequencer"},    {"midi", "sequencer"},    {"rmi", "sequencer"},
  };
  auto it = kTypes.find(ext);
  return it == kTypes.end() ? std::string() : it->second;
}

bool ReadInteger(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be a number that fits: "12x", "+5" and an overflowing value are refused,
  // "-5" is read.
  return ec == std::errc() && end == text.data() + text.size();
}

// The words of a command after the device, read in order.
class Arguments {
 public:
  // Keeps a reference, so the command must outlive this reader.
  explicit Arguments(const std::vector<MediaWord>& words) : words_(words) {}
  bool AtEnd() const { return next_ >= words_.size(); }
  // Takes the next word when it is the keyword.
  bool Take(std::string_view keyword) {
    // A quoted word is no keyword, so a name in quotes may be spelled like one.
    if (AtEnd() || words_[next_].quoted || words_[next_].text != keyword) return false;
    ++next_;
    return true;
  }
  // Takes the keywords when they follow in this order.
  bool TakeAll(std::initializer_list<std::string_view> keywords) {
    // The place moves only when all the keywords match. For "can record" the failed try of "can
    // play" leaves "can" to be read again.
    size_t at = next_;
    for (std::string_view k : keywords) {
      if (at >= words_.size() || words_[at].quoted || words_[at].text != k) return false;
      ++at;
    }
    next_ = at;
    return true;
  }
  const MediaWord* Next() { return AtEnd() ? nullptr : &words_[next_++]; }
  // The word is used up even when it is no number, so callers leave with the error instead of
  // trying another reading.
  int Integer(int64_t& value) {
    const MediaWord* w = Next();
    if (w == nullptr) return kMediaMissingParameter;
    return ReadInteger(w->text, value) ? kMediaOk : kMediaBadInteger;
  }

 private:
  const std::vector<MediaWord>& words_;
  size_t next_ = 0;
};

// Milliseconds to the device's units: at 25 frames a second, 10000 ms are 250 frames. A device
// that gives no rate is taken to run at 25. Adding 0.5 rounds to the nearest unit.
int64_t ToUnits(const OpenDevice& d, int64_t ms) {
  if (!d.frames) return ms;
  const double rate = d.device->FrameRate() > 0 ? d.device->FrameRate() : 25.0;
  return static_cast<int64_t>(ms * rate / 1000.0 + 0.5);
}
// The way back: frame 250 at 25 a second is 10000 ms.
int64_t FromUnits(const OpenDevice& d, int64_t units) {
  if (!d.frames) return units;
  const double rate = d.device->FrameRate() > 0 ? d.device->FrameRate() : 25.0;
  return static_cast<int64_t>(units * 1000.0 / rate + 0.5);
}

const char* TruthWord(bool b) { return b ? "true" : "false"; }

std::string ModeWord(MediaMode mode) {
  switch (mode) {
    case MediaMode::kNotReady: return "not ready";
    case MediaMode::kStopped: return "stopped";
    case MediaMode::kPlaying: return "playing";
    case MediaMode::kPaused: return "paused";
    case MediaMode::kSeeking: return "seeking";
    case MediaMode::kOpen: return "open";
  }
  return "stopped";
}

std::string RectWords(const QRect& r) {
  return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
         std::to_string(r.height());
}

// ---- open and close ----

int OpenCommand(const MediaCommand& c, std::string& reply, platform::MessageTarget* notify) {
  std::string file = c.device.text;
  std::string type;
  // "TYPE!FILE" names the type of a known device in front of the file.
  const size_t bang = file.find('!');
  // The prefix counts only when it is a registered type; otherwise the "!" is part of the file
  // name, as in "film!2.avi".
  if (bang != std::string::npos && Makers().count(LowerAscii(file.substr(0, bang))) != 0) {
    type = LowerAscii(file.substr(0, bang));
    file = file.substr(bang + 1);
  }
  std::string alias;
  Arguments args(c.arguments);
  // The options come in any order and the last of a kind wins, so a "type" here replaces one from
  // the prefix. "shareable" is accepted and changes nothing.
  while (!args.AtEnd()) {
    if (args.Take("type")) {
      const MediaWord* w = args.Next();
      if (w == nullptr) return kMediaMissingParameter;
      type = LowerAscii(w->text);
    } else if (args.Take("alias")) {
      const MediaWord* w = args.Next();
      if (w == nullptr || w->text.empty()) return kMediaMissingParameter;
      alias = w->text;
    } else if (!args.Take("shareable")) {
      return kMediaUnknownKeyword;
    }
  }
  if (type.empty() && Makers().count(LowerAscii(file)) != 0) {
    // "open digitalvideo": a device type without a file to play.
    return kMediaMissingParameter;
  }
  // The extension decides only when neither the prefix nor "type" did.
  if (type.empty()) type = TypeOfExtension(file);
  if (type.empty()) return kMediaDeviceTypeRequired;
  // Without an alias the file name as written becomes the name for later commands, so the same
  // file opened twice needs an alias the second time.
  if (alias.empty()) alias = file;
  if (FindDevice(alias) != nullptr) return kMediaDuplicateAlias;
  auto maker = Makers().find(type);
  if (maker == Makers().end() || maker->second == nullptr) return kMediaDeviceNotInstalled;
  const std::string path = gResolver(file);
  if (path.empty()) return kMediaFileNotFound;
  auto d = std::make_unique<OpenDevice>();
  d->device = maker->second();
  if (!d->device) return kMediaDeviceNotInstalled;
  // On an error the device goes with the local pointer and the list of open devices is untouched.
  if (int error = d->device->Open(path, *gWaiter)) return error;
  // The open let messages through: a list run meanwhile may have taken the alias.
  if (FindDevice(alias) != nullptr) return kMediaDuplicateAlias;
  // The lowest number no open device has.
  d->id = 1;
  while (std::any_of(gDevices.begin(), gDevices.end(), [&](const auto& o) { return o->id == d->id; })) ++d->id;
  d->alias = alias;
  d->key = FoldCase(alias);
  d->type = type;
  d->file = file;
  // Taken before the move below, because the pointer d is empty after it.
  OpenDevice* opened = d.get();
  // The handler holds a bare pointer to the device record. Whoever removes the record must clear
  // PlayEnded first, as CloseDevice and CloseAllMediaDevices do.
  opened->device->PlayEnded = [opened](bool ok) {
    EndPendingNotify(*opened, ok ? kNotifySuccessful : kNotifyFailure);
  };
  gDevices.push_back(std::move(d));
  reply = std::to_string(opened->id);
  PostNotify(notify, kNotifySuccessful, opened->id);
  return kMediaOk;
}

void CloseDevice(OpenDevice* d) {
  EndPendingNotify(*d, kNotifyAborted);
  auto it = std::find_if(gDevices.begin(), gDevices.end(), [d](const auto& p) { return p.get() == d; });
  if (it == gDevices.end()) return;
  // Taken out of the list before it is stopped, so a command run meanwhile no longer finds it.
  // With PlayEnded cleared, the stop cannot report an end either. The device is destroyed when
  // this pointer leaves the function.
  std::unique_ptr<OpenDevice> closing = std::move(*it);
  gDevices.erase(it);
  closing->device->PlayEnded = nullptr;
  closing->device->Stop();
}

// ---- the commands of one open device ----

int PlayCommand(OpenDevice& d, Arguments& args, const MediaCommand& c, platform::MessageTarget* notify) {
  // -1 means not given and goes to the device as such.
  int64_t from = -1, to = -1;
  while (!args.AtEnd()) {
    int64_t v = 0;
    if (args.Take("from")) {
      if (int e = args.Integer(v)) return e;
      from = FromUnits(d, v);
    } else if (args.Take("to")) {
      if (int e = args.Integer(v)) return e;
      to = FromUnits(d, v);
    } else {
      return kMediaUnknownKeyword;
    }
  }
  // A length of 0 or less sets no upper bound. With a length of 10000, "from 8000 to 5000" is
  // refused because the end lies before the start.
  const int64_t length = d.device->Length();
  if (from < -1 || to < -1 || (length > 0 && (from > length || to > length)) || (from >= 0 && to >= 0 && to < from))
    return kMediaOutOfRange;
  // The earlier play's notice ends only now, after the words proved good, so a mistyped command
  // leaves it waiting. The new target is stored once Play has succeeded; a failed play owes no
  // notice.
  EndPendingNotify(d, kNotifySuperseded);
  if (int e = d.device->Play(from, to)) return e;
  if (notify != nullptr) d.notifyTarget = notify;
  if (c.wait) {
    MediaDevice* device = d.device.get();
    // Both are copied because the record d refers to may be destroyed during the wait; the
    // condition must not touch d.
    const uint32_t id = d.id;
    // The device may be closed while the pump turns (and its number given to another):
    // it is looked up again among the open ones.
    const bool done = gWaiter->WaitUntil(
        [id, device] {
          for (auto& open : gDevices) {
            if (open->id == id && open->device.get() == device) return device->Mode() != MediaMode::kPlaying;
          }
          // A device closed meanwhile counts as done, so the command then succeeds.
          return true;
        },
        24 * 3600 * 1000);
    // A stop request ends the wait only: control comes back and the play goes on, as the
    // break key does to a media command's wait; "stop" stops the device.
    if (!done) return kMediaWaitBroken;
  }
  return kMediaOk;
}

// The reply is written before surplus words are noticed; SendMediaCommand clears it again when the
// result is an error.
int StatusCommand(OpenDevice& d, Arguments& args, std::string& reply) {
  MediaDevice& dev = *d.device;
  if (args.Take("mode")) {
    reply = ModeWord(dev.Mode());
  } else if (args.Take("length")) {
    // In the units "set time format" chose: a film of 10000 ms at 25 frames a second answers "250"
    // in frames.
    reply = std::to_string(ToUnits(d, dev.Length()));
  } else if (args.Take("position")) {
    reply = std::to_string(ToUnits(d, dev.Position()));
  } else if (args.TakeAll({"start", "position"})) {
    reply = "0";
  } else if (args.Take("ready")) {
    reply = TruthWord(dev.Mode() != MediaMode::kNotReady);
  } else if (args.TakeAll({"time", "format"})) {
    reply = d.frames ? "frames" : "milliseconds";
  } else if (args.TakeAll({"media", "present"})) {
    reply = "true";
  } else if (args.TakeAll({"number", "of", "tracks"}) || args.TakeAll({"current", "track"})) {
    reply = "1";
  } else {
    // With no word left a parameter is missing; a word that matched nothing is an unknown keyword.
    // The other handlers tell the two apart in the same way.
    return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
  }
  return args.AtEnd() ? kMediaOk : kMediaExtraWords;
}

int SetCommand(OpenDevice& d, Arguments& args) {
  if (args.TakeAll({"time", "format"})) {
    if (args.Take("milliseconds") || args.Take("ms")) {
      d.frames = false;
    } else if (args.Take("frames")) {
      // Frames make sense only with a picture, so a device without video keeps its format.
      if (!d.device->HasVideo()) return kMediaBadTimeFormat;
      d.frames = true;
    } else {
      return kMediaBadTimeFormat;
    }
  } else if (args.TakeAll({"audio", "all"})) {
    if (args.Take("on")) {
      if (int e = d.device->SetMuted(false)) return e;
    } else if (args.Take("off")) {
      if (int e = d.device->SetMuted(true)) return e;
    } else {
      return kMediaMissingParameter;
    }
  } else {
    return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
  }
  return args.AtEnd() ? kMediaOk : kMediaExtraWords;
}

int CapabilityCommand(OpenDevice& d, Arguments& args, std::string& reply) {
  MediaDevice& dev = *d.device;
  const bool video = dev.HasVideo();
  struct Item {
    std::initializer_list<std::string_view> words;
    std::string answer;
  };
  // Built anew for each call, since some answers come from the device itself.
  const Item items[] = {
      {{"can", "play"}, "true"},         {{"can", "record"}, "false"},  {{"can", "save"}, "false"},
      {{"can", "eject"}, "false"},       {{"can", "freeze"}, "false"},  {{"can", "lock"}, "false"},
      {{"can", "reverse"}, "false"},     {{"can", "stretch"}, TruthWord(video)},
      {{"can", "test"}, "false"},        {{"compound", "device"}, "true"},
      {{"device", "type"}, d.type},      {{"has", "audio"}, TruthWord(dev.HasAudio())},
      {{"has", "video"}, TruthWord(video)}, {{"uses", "files"}, "true"},
      {{"windows"}, video ? "1" : "0"},
  };
  for (const Item& item : items) {
    if (args.TakeAll(item.words)) {
      reply = item.answer;
      return args.AtEnd() ? kMediaOk : kMediaExtraWords;
    }
  }
  return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
}

int WhereCommand(OpenDevice& d, Arguments& args, std::string& reply) {
  if (!d.device->HasVideo()) return kMediaUnsupported;
  if (args.Take("source")) {
    // The picture's own size with its corner at zero: a film of 320 by 240 answers "0 0 320 240".
    reply = RectWords(QRect(QPoint(0, 0), d.device->NaturalSize()));
  } else if (args.Take("destination")) {
    reply = RectWords(d.device->Destination());
  } else {
    return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
  }
  return args.AtEnd() ? kMediaOk : kMediaExtraWords;
}

int PutCommand(OpenDevice& d, Arguments& args) {
  if (!args.Take("destination")) return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
  // Without "at" this stays a null rectangle, and the device receives it so.
  QRect rect;
  if (args.Take("at")) {
    int64_t v[4];
    for (int64_t& n : v) {
      if (int e = args.Integer(n)) return e;
      // The four numbers are x, y, width and height. The bounds make the casts to int below
      // lossless; x and y may be negative, the sizes may not.
      if (n < -32768 || n > 32767) return kMediaOutOfRange;
    }
    if (v[2] < 0 || v[3] < 0) return kMediaOutOfRange;
    rect = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
  }
  if (!args.AtEnd()) return kMediaExtraWords;
  return d.device->SetDestination(rect);
}

int WindowCommand(OpenDevice& d, Arguments& args) {
  if (!args.Take("handle")) return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
  // Stays null for "default", which takes the device's window away from it.
  MediaWindow* window = nullptr;
  if (!args.Take("default")) {
    int64_t handle = 0;
    if (int e = args.Integer(handle)) return e;
    // The range is tested before the cast, or 4294967297 would be cut to handle 1 and reach
    // another window.
    window = handle >= 0 && handle <= UINT32_MAX ? FindMediaWindow(static_cast<uint32_t>(handle)) : nullptr;
    if (window == nullptr) return kMediaNoWindow;
  }
  if (!args.AtEnd()) return kMediaExtraWords;
  return d.device->SetWindow(window);
}

int DeviceCommand(OpenDevice& d, const MediaCommand& c, std::string& reply, platform::MessageTarget* notify) {
  Arguments args(c.arguments);
  const std::string& v = c.verb;
  int error = kMediaOk;
  // Play returns at once because its notice is due when the play ends; the other verbs post theirs
  // at the bottom as soon as they succeed.
  if (v == "play") return PlayCommand(d, args, c, notify);
  if (v == "stop" || v == "pause" || v == "resume") {
    if (!args.AtEnd()) return kMediaUnknownKeyword;
    // Ends the notice before the device stops, so that an end reported during Stop finds no target
    // and the play counts as aborted.
    if (v == "stop") EndPendingNotify(d, kNotifyAborted);
    error = v == "stop" ? d.device->Stop() : v == "pause" ? d.device->Pause() : d.device->Resume();
  } else if (v == "seek") {
    int64_t to = 0;
    if (!args.Take("to")) return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
    if (args.Take("start")) {
      to = 0;
    } else if (args.Take("end")) {
      // The length is already in milliseconds, so only a typed number goes through FromUnits.
      to = d.device->Length();
    } else {
      if (int e = args.Integer(to)) return e;
      to = FromUnits(d, to);
      if (to < 0 || to > d.device->Length()) return kMediaOutOfRange;
    }
    if (!args.AtEnd()) return kMediaExtraWords;
    // Reached only when the whole command is good; a faulty seek leaves the running play's notice
    // alone.
    EndPendingNotify(d, kNotifyAborted);
    error = d.device->Seek(to);
  } else if (v == "status") {
    error = StatusCommand(d, args, reply);
  } else if (v == "set") {
    error = SetCommand(d, args);
  } else if (v == "where") {
    error = WhereCommand(d, args, reply);
  } else if (v == "put") {
    error = PutCommand(d, args);
  } else if (v == "window") {
    error = WindowCommand(d, args);
  } else if (v == "update") {
    if (!args.Take("paint")) return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
    int64_t hdc = 0;
    // The number after "hdc" must be an integer but has no further effect, as Update takes none.
    if (args.Take("hdc") && (error = args.Integer(hdc)) != kMediaOk) return error;
    if (!args.AtEnd()) return kMediaExtraWords;
    error = d.device->Update();
  } else if (v == "realize") {
    // A direct-colour display has no palette to realise.
    if (!args.Take("normal") && !args.Take("background")) return kMediaMissingParameter;
    if (!args.AtEnd()) return kMediaExtraWords;
  } else if (v == "info") {
    if (args.Take("product")) {
      reply = "Tavrelius Logo " + d.type;
    } else if (args.Take("file")) {
      reply = d.file;
    } else {
      return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
    }
    if (!args.AtEnd()) return kMediaExtraWords;
  } else if (v == "capability") {
    error = CapabilityCommand(d, args, reply);
  } else {
    return kMediaUnknownCommand;
  }
  if (error == kMediaOk) PostNotify(notify, kNotifySuccessful, d.id);
  return error;
}

int SysinfoCommand(const MediaCommand& c, std::string& reply) {
  const std::string what = LowerAscii(c.device.text);
  std::vector<std::string> types;
  for (const auto& [type, maker] : Makers()) {
    if (maker != nullptr) types.push_back(type);
  }
  Arguments args(c.arguments);
  // The device word is read as "all", then as an open alias, then as a device type. An alias
  // spelled like a type therefore hides the type.
  if (OpenDevice* d = what == "all" ? nullptr : FindDevice(c.device.text)) {
    if (!args.Take("installname")) return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
    reply = d->type;
    return args.AtEnd() ? kMediaOk : kMediaExtraWords;
  }
  if (what != "all" && std::find(types.begin(), types.end(), what) == types.end()) return kMediaUnknownDevice;
  std::vector<std::string> open;
  for (auto& d : gDevices) {
    if (what == "all" || d->type == what) open.push_back(d->alias);
  }
  if (args.Take("quantity")) {
    const bool onlyOpen = args.Take("open");
    // "open" counts open devices; without it "all" counts the registered types and a single type
    // is 1.
    reply = std::to_string(onlyOpen ? open.size() : what == "all" ? types.size() : 1);
  } else if (args.Take("name")) {
    int64_t n = 0;
    if (int e = args.Integer(n)) return e;
    const bool onlyOpen = args.Take("open");
    const std::vector<std::string> names = onlyOpen ? open : what == "all" ? types : std::vector<std::string>{what};
    // Names are numbered from 1, so this check also guards the index n - 1 below.
    if (n < 1 || n > static_cast<int64_t>(names.size())) return kMediaOutOfRange;
    reply = names[n - 1];
  } else {
    return args.AtEnd() ? kMediaMissingParameter : kMediaUnknownKeyword;
  }
  return args.AtEnd() ? kMediaOk : kMediaExtraWords;
}

// Declared ahead because SendMediaCommand comes before the definition.
int Dispatch(const std::string& text, std::string& reply, platform::MessageTarget* notify);

}  // namespace

std::string MediaErrorText(int error) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.error == error) return e.text;
  }
  return "Nežinoma įrenginio klaida.";
}

// Handles count up from 1 and are not given again after a window leaves, so an old handle does not
// lead to a newer window.
uint32_t RegisterMediaWindow(MediaWindow* window) {
  const uint32_t handle = gNextWindow++;
  gWindows[handle] = window;
  return handle;
}

void UnregisterMediaWindow(uint32_t handle) {
  auto it = gWindows.find(handle);
  if (it == gWindows.end()) return;
  for (auto& d : gDevices) {
    // A device that still shows into the window forgets it.
    if (d->device->Window() == it->second) d->device->SetWindow(nullptr);
  }
  gWindows.erase(it);
}

MediaWindow* FindMediaWindow(uint32_t handle) {
  auto it = gWindows.find(handle);
  return it == gWindows.end() ? nullptr : it->second;
}

// Null removes the type. Devices already open with it go on, since each owns its device object.
void RegisterMediaDeviceType(const std::string& type, MediaDeviceMaker maker) {
  if (maker == nullptr) {
    Makers().erase(type);
  } else {
    Makers()[type] = maker;
  }
}

void SetMediaFileResolver(MediaFileResolver resolver) { gResolver = resolver != nullptr ? resolver : PlainFilePath; }

// Reaches the built-in waiter alone; one set by SetMediaWaiter is not told of it.
void SetMediaWaitBreak(bool (*breaks)()) { gPumpWaiter.breaks = breaks; }

void SetMediaWaiter(MediaWaiter* waiter) { gWaiter = waiter != nullptr ? waiter : &gPumpWaiter; }

int SendMediaCommand(const std::string& text, std::string& reply, platform::MessageTarget* notify) {
  reply.clear();
  const int error = Dispatch(text, reply, notify);
  // Handlers may have filled the reply before they failed; a caller gets text only with success.
  if (error != kMediaOk) reply.clear();
  return error;
}

namespace {

int Dispatch(const std::string& text, std::string& reply, platform::MessageTarget* notify) {
  MediaCommand c;
  if (int error = ParseMediaCommand(text, c)) return error;
  static const char* const kVerbs[] = {"open",  "close", "play",   "stop",  "pause",   "resume",     "seek",   "status",
                                       "set",   "where", "put",    "window", "update", "realize",    "info",   "capability",
                                       "sysinfo"};
  // Checked before the device, so a misspelled verb is reported as such even when the device is
  // unknown too.
  if (std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const char* v) { return c.verb == v; }) ==
      std::end(kVerbs))
    return kMediaUnknownCommand;
  if (c.verb == "open") return OpenCommand(c, reply, notify);
  // Served before the device lookup because its device word may be "all" or a type, neither of
  // which has to be open.
  if (c.verb == "sysinfo") {
    int error = SysinfoCommand(c, reply);
    if (error == kMediaOk) PostNotify(notify, kNotifySuccessful, 0);
    return error;
  }
  // In quotes, "all" is an ordinary alias.
  const bool all = !c.device.quoted && LowerAscii(c.device.text) == "all";
  if (c.verb == "close") {
    if (!c.arguments.empty()) return kMediaUnknownKeyword;
    if (all) {
      while (!gDevices.empty()) CloseDevice(gDevices.back().get());
      PostNotify(notify, kNotifySuccessful, 0);
      return kMediaOk;
    }
    OpenDevice* d = FindDevice(c.device.text);
    if (d == nullptr) return kMediaUnknownDevice;
    // Copied now, because CloseDevice destroys the record. A play still waiting gets its aborted
    // notice first, then the close posts its own success.
    const uint32_t id = d->id;
    CloseDevice(d);
    PostNotify(notify, kNotifySuccessful, id);
    return kMediaOk;
  }
  if (all) return kMediaCannotUseAll;
  OpenDevice* d = FindDevice(c.device.text);
  if (d == nullptr) return kMediaUnknownDevice;
  return DeviceCommand(*d, c, reply, notify);
}

}  // namespace

void CloseAllMediaDevices() {
  for (auto& d : gDevices) {
    // Unlike CloseDevice this posts nothing: targets and handlers are dropped first, so destroying
    // the devices cannot send a notice or call back into a record.
    d->notifyTarget = nullptr;
    d->device->PlayEnded = nullptr;
  }
  gDevices.clear();
}

}  // namespace tav
