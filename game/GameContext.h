// What the game's states and units need from the application: asset lookups, input, sound and
// the global event queue. The application (CBrimwell) provides it; tests put their own in place.
#pragma once

#include <string>

#include "platform/Types.h"
#include "plugins/contracts/RenderRecords.h"

namespace Tamb {
class IEventQueue;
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

    bool KeyHeld(int key) const;
    bool KeyPressed(int key) const;
    Platform::POINT Mouse() const;
    void PlaySound(const std::string& name);
    void StartSound(const std::string& name);
    void StopSound(const std::string& name);
    // Queues a global event with four zero integers.
    void Post(const std::string& event, const std::string& text = {});
};

// The context in use; none before the application exists.
IGameContext* GameContext();
void SetGameContext(IGameContext* context);

}  // namespace Skyrend
