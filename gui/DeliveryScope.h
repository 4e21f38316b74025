// DeliveryScope: marks the time an event is being delivered somewhere in the GUI. A component
// destroyed "at once" while a delivery runs (RemoveAllComponents from inside a handler) may
// still have a ProcessEvent on the stack, so its destruction waits until the outermost delivery
// ends. Such components are already detached and marked deleted, so nothing reaches them.
#pragma once

namespace Tamb::Gui {

class CComponent;

class DeliveryScope {
public:
    DeliveryScope();
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

    static bool IsDelivering();
    // Destroys the component now, or when the outermost delivery ends.
    static void Dispose(CComponent* component);
};

}  // namespace Tamb::Gui
