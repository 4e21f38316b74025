// What the game's states and units need from the application: asset lookups, input, sound and
// the global event queue. The application (CBrimwell) provides it; tests put their own in place.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "plugins/contracts/RenderRecords.h"

namespace Tamb {
class IEventQueue;
class LocalRegistry;
namespace Gamebase {
class PlayerSettings;
}
namespace Interface {
class IFont;
}
}  // namespace Tamb

namespace Vantor {
class XInput;
class XSound;
struct XSoundSample;
}  // namespace Vantor

namespace Skyrend {

class IGameContext {
public:
    virtual ~IGameContext() = default;
    virtual Vantor::ImageSection Section(const std::string& name) const = 0;
    virtual Tamb::Interface::IFont* Font(const std::string& name) const = 0;
    virtual Vantor::XSoundSample* Sound(const std::string& name) const = 0;
    // Null when no input or sound library is loaded.
    virtual Vantor::XInput* Input() const = 0;
    virtual Vantor::XSound* SoundPlayer() const = 0;
    virtual Tamb::IEventQueue& Queue() = 0;

    // Through the input and sound components and the queue above; tests replace them.
    virtual bool KeyHeld(int key) const;
    virtual bool KeyPressed(int key) const;
    // Pressed in this very frame (for toggles read once per frame, where a press kept for the
    // next step would count twice).
    virtual bool KeyPressedThisFrame(int key) const;
    virtual Platform::POINT Mouse() const;
    // Plays once (second argument 0).
    virtual void PlaySound(const std::string& name);
    // Starts and stops a looping sound.
    virtual void StartSound(const std::string& name);
    virtual void StopSound(const std::string& name);
    // The best score kept between runs (0 without a store), and a finished game's score: true
    // when it beat the best.
    virtual std::int32_t BestScore() const { return 0; }
    virtual bool OfferScore(std::int32_t /*score*/) { return false; }
    // What the options screen reads and changes; none or false without an application.
    // Volumes and "GUI.Language" are registry values; the settings remember the player's
    // choices between runs.
    virtual Tamb::LocalRegistry* Registry() { return nullptr; }
    virtual Tamb::Gamebase::PlayerSettings* Settings() { return nullptr; }
    virtual bool IsFullScreen() const { return false; }
    virtual bool IsAcceleratedRenderer() const { return false; }
    // 0-100: the effects' (false) or the music's (true) volume in use.
    virtual int Volume(bool /*music*/) const { return 100; }
    // A file of the game's data folder.
    virtual std::string DataFile(const std::string& name) const;
    // Forgets every key press not yet seen, so a press that left a screen does not act again
    // on the next one.
    virtual void ForgetPresses() {}
    // Queues a global event with four zero integers and the text, if any.
    virtual void Post(const std::string& event, const std::string& text);
    void Post(const std::string& event) { Post(event, std::string()); }
};

// The context in use; none before the application exists.
IGameContext* GameContext();
void SetGameContext(IGameContext* context);

}  // namespace Skyrend
