// Services: the named objects through which the subsystems and the plug-ins find each other.
//
// IService is the interface of every service; Service (= ServiceImpl<IService>) is the usual
// base with the default behaviour, and ServiceImpl<T> puts the same defaults under an interface
// T that itself derives from IService. IEnvironment is the registry that lists the services by
// name (see Environment.h for the process-wide one).
//
// The environment never owns a service: whoever publishes one keeps it alive and removes it
// before destroying it. Plug-ins reach the environment only through the IEnvironment pointer
// they are given, never through a global accessor (they carry their own copies of the
// engine's singletons).
#pragma once

#include <string>

#include "core/Delegate.h"

namespace Tamb::Service {

class IEnvironment;

class IService {
public:
    virtual ~IService() = default;
    // A notification sent to this service ("Sender.Text"); true when it was handled.
    virtual bool OnNotify(const std::string& message, IService* sender) = 0;
    virtual void OnServiceAdded(const std::string& name, IService* service) = 0;
    virtual void OnServiceRemoved(const std::string& name, IService* service) = 0;
    // This service has just been published / is about to be removed.
    virtual void OnInit() = 0;
    virtual void OnExit() = 0;
    // Sends a notification from this service to the service published under `target`.
    virtual bool Notify(const std::string& target, const std::string& text) = 0;
    virtual void SetEnvironment(IEnvironment* environment) = 0;
};

// Kinds passed to environment observers.
enum ObserverKind : int {
    kServicePublished = 1,
    kServiceRemoved = 2,
    kNotificationDelivered = 3,
};

// (kind, name, text, service)
using ObserverDelegate = Tamb::Delegate<int, const std::string&, const std::string&, IService*>;

class IEnvironment {
public:
    virtual ~IEnvironment() = default;
    // Publishes `service` under `name`; false (and the first service stays) when the name is
    // taken or the service is none.
    virtual bool SetService(const std::string& name, IService* service) = 0;
    // Withdraws the service; false when the name is not published.
    virtual bool RemoveService(const std::string& name) = 0;
    virtual IService* GetService(const std::string& name) const = 0;
    // The name the service is published under, or an empty string.
    virtual std::string NameOf(const IService* service) const = 0;
    virtual bool NotifyService(const std::string& target, const std::string& text,
                               IService* sender) = 0;
    virtual void AddObserver(const ObserverDelegate& observer) = 0;
    virtual void RemoveObserver(const ObserverDelegate& observer) = 0;
    virtual void NotifyObservers(int kind, const std::string& name, const std::string& text,
                                 IService* service) = 0;
};

// The default service behaviour under the interface T (T derives from IService).
template <class T>
class ServiceImpl : public T {
public:
    bool OnNotify(const std::string& /*message*/, IService* /*sender*/) override { return false; }
    void OnServiceAdded(const std::string& /*name*/, IService* /*service*/) override {}
    void OnServiceRemoved(const std::string& /*name*/, IService* /*service*/) override {}
    void OnInit() override {}
    void OnExit() override {}
    bool Notify(const std::string& target, const std::string& text) override {
        return environment_ != nullptr && environment_->NotifyService(target, text, this);
    }
    void SetEnvironment(IEnvironment* environment) override { environment_ = environment; }

    // The environment this service is published in, none while it is not published.
    IEnvironment* GetEnvironment() const { return environment_; }

protected:
    ServiceImpl() = default;
    // A copy is a new, unpublished service.
    ServiceImpl(const ServiceImpl& other) : T(other) {}
    ServiceImpl& operator=(const ServiceImpl& other) {
        T::operator=(other);
        return *this;
    }

private:
    IEnvironment* environment_ = nullptr;
};

class Service : public ServiceImpl<IService> {};

}  // namespace Tamb::Service

namespace Tamb {
using Service::IEnvironment;
using Service::IService;
}  // namespace Tamb
