/*
 * Keeps raw pointers to services under unique names and announces changes of that map, first to
 * the services themselves and then to the observers. Publishing enters the service in the map
 * before its callbacks run, while removal erases it only after them, so a lookup by name finds it
 * during both unless a callback removes it. Messages between services go through the same map, and
 * observers hear of them once the receiver has answered. Nothing here deletes a service.
 */
#include "core/Environment.h"

#include <algorithm>
#include <utility>

#include "core/DebugOutput.h"

namespace Tamb::Service {

namespace {
using Entry = std::pair<std::string, IService*>;
}

// Tests name and pointer together, because a callback may have published a different service under
// the same name. The pointer is only compared, not dereferenced, so an entry from an old snapshot
// can be tested even after its service was destroyed.
bool Environment::IsPublished(const std::string& name, const IService* service) const {
    auto it = services_.find(name);
    return it != services_.end() && it->second == service;
}

bool Environment::SetService(const std::string& name, IService* service) {
    if (services_.count(name) != 0) {
        DebugPrint("IEnvironment::SetService Service %s already registered!", name.c_str());
        return false;
    }
    if (service == nullptr) {
        return false;
    }
    services_[name] = service;
    service->SetEnvironment(this);
    service->OnInit();
    // A snapshot: the callbacks may publish or remove services themselves.
    const std::vector<Entry> others(services_.begin(), services_.end());
    for (const Entry& other : others) {
        if (other.second != service && IsPublished(other.first, other.second) &&
            IsPublished(name, service)) {
            other.second->OnServiceAdded(name, service);
        }
    }
    NotifyObservers(kServicePublished, name, std::string(), service);
    return true;
}

bool Environment::RemoveService(const std::string& name) {
    auto it = services_.find(name);
    if (it == services_.end()) {
        return false;
    }
    IService* service = it->second;
    // OnExit comes before SetEnvironment(nullptr) and while the name is still listed, so the
    // service can still look up others as it shuts down.
    service->OnExit();
    service->SetEnvironment(nullptr);
    const std::vector<Entry> others(services_.begin(), services_.end());
    for (const Entry& other : others) {
        if (other.first != name && IsPublished(other.first, other.second)) {
            other.second->OnServiceRemoved(name, service);
        }
    }
    // Erase by name and pointer: a callback may have removed it (and published another) already.
    it = services_.find(name);
    if (it != services_.end() && it->second == service) {
        services_.erase(it);
    }
    NotifyObservers(kServiceRemoved, name, std::string(), service);
    return true;
}

IService* Environment::GetService(const std::string& name) const {
    auto it = services_.find(name);
    return it == services_.end() ? nullptr : it->second;
}

std::string Environment::NameOf(const IService* service) const {
    if (service == nullptr) {
        return std::string();
    }
    // A service published as both "Audio" and "Sound" gets "Audio", as the map is walked in name
    // order.
    for (const auto& entry : services_) {
        if (entry.second == service) {
            return entry.first;
        }
    }
    return std::string();
}

bool Environment::NotifyService(const std::string& target, const std::string& text,
                                IService* sender) {
    IService* receiver = GetService(target);
    if (receiver == nullptr) {
        DebugPrint("IEnvironment::NotifyService Service %s unknown!", target.c_str());
        return false;
    }
    // A sender published as "Input" with the text "Ready" yields "Input.Ready"; a null or
    // unpublished sender yields ".Ready". The observers below get the text without this prefix.
    const std::string message = NameOf(sender) + "." + text;
    const bool handled = receiver->OnNotify(message, sender);
    NotifyObservers(kNotificationDelivered, target, text, receiver);
    return handled;
}

void Environment::AddObserver(const ObserverDelegate& observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void Environment::RemoveObserver(const ObserverDelegate& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Environment::NotifyObservers(int kind, const std::string& name, const std::string& text,
                                  IService* service) {
    // An observer added by a callback is not in this copy, so it does not hear the current
    // notification.
    const std::vector<ObserverDelegate> observers = observers_;
    for (const ObserverDelegate& observer : observers) {
        // Skip observers removed by an earlier one in this walk.
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            observer(kind, name, text, service);
        }
    }
}

Environment& GlobalEnvironment() {
    static Environment environment;
    return environment;
}

}  // namespace Tamb::Service
