/*
 * Adapts StreamPlayer to the engine's music interface by forwarding each call to the one player it
 * owns. Device, track and volume state all live in the player; this layer adds null checks and the
 * bool results the interface wants.
 */
#include "plugins/tunestream/StreamMusic.h"

#include "plugins/contracts/PluginAbi.h"

namespace Vantor::TuneStream {

StreamMusic::~StreamMusic() {
    Release();
}

bool StreamMusic::Init(Tamb::IEnvironment* /*environment*/, Platform::HWND /*window*/) {
    Release();
    return player_.Open();
}

bool StreamMusic::Release() {
    player_.Close();
    return true;
}

bool StreamMusic::Stop() {
    player_.Stop();
    return true;
}

bool StreamMusic::SetVolume(int volume) {
    player_.SetVolume(volume);
    return true;
}

bool StreamMusic::Play(const char* path) {
    // The null test must come first, because the player takes a std::string, which cannot be built
    // from a null pointer.
    return path != nullptr && player_.Play(path, true);
}

bool StreamMusic::PlayOnce(const char* path) {
    return path != nullptr && player_.Play(path, false);
}

bool StreamMusic::SetLooping(bool on) {
    player_.SetLooping(on);
    return true;
}

void StreamMusic::Rewind() {
    player_.Rewind();
}

// The result tells whether the device is open, not whether a piece was playing.
bool StreamMusic::Pause() {
    if (!player_.IsOpen()) {
        return false;
    }
    player_.Pause(true);
    return true;
}

bool StreamMusic::Resume() {
    if (!player_.IsOpen()) {
        return false;
    }
    player_.Pause(false);
    return true;
}

StreamMusic& TheMusic() {
    static StreamMusic music;
    return music;
}

}  // namespace Vantor::TuneStream

VANTOR_EXPORT_PLUGIN(Vantor::XMusic, &Vantor::TuneStream::TheMusic())
