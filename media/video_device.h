#pragma once
// The device "digitalvideo" of the media control interpreter (media/media_control.h):
// video files played by Qt Multimedia. The pictures go to a sink of ours, and the
// newest one is drawn into the video window's backing image when the window asks
// ("update A paint"), scaled to the destination rectangle. The sound goes to the
// default audio output when there is one; without one the picture still plays.
//
// The device itself is the video module (media/video/, the file "modules/video.so" in
// the program's folder, apart from its extension libraries), loaded the first time a video is opened and kept for the run:
// Qt Multimedia brings some thirty shared libraries of its own (the network, the sound
// server's, codecs), and loading them at every start made it slower by a tenth. A module
// that is missing or not trusted (platform/shared_library.h) leaves the device not
// installed, as the media error says.
//
// Qt Multimedia's backend is "gstreamer" unless QT_MEDIA_BACKEND says otherwise: on Qt
// 6.4 its "ffmpeg" backend ends the program on a Theora file, reports no length for WebM
// and takes a file that holds no media as loaded media that never ends.

namespace tav {

// Registers the device type; sets the backend. Before the first media object is made.
void InstallVideoDevice();

}  // namespace tav
