// Environment: the registry of named services (see Service.h for the rules).
//
// Publishing tells the new service (SetEnvironment, OnInit) and then every other published
// service (OnServiceAdded, in name order); removing mirrors that. Services may publish or remove
// services from inside these calls: every walk runs over a snapshot and skips entries that are
// gone by the time their turn comes.
//
// GlobalEnvironment() is the one environment of the process, created on first use and destroyed
// at process exit. Engine code uses it; plug-ins use the pointer they were given instead.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Service.h"

namespace Tamb::Service {

class Environment final : public IEnvironment {
public:
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment() override = default;

    bool SetService(const std::string& name, IService* service) override;
    bool RemoveService(const std::string& name) override;
    IService* GetService(const std::string& name) const override;
    std::string NameOf(const IService* service) const override;
    bool NotifyService(const std::string& target, const std::string& text,
                       IService* sender) override;
    void AddObserver(const ObserverDelegate& observer) override;
    void RemoveObserver(const ObserverDelegate& observer) override;
    void NotifyObservers(int kind, const std::string& name, const std::string& text,
                         IService* service) override;

    std::size_t ServiceCount() const { return services_.size(); }

private:
    bool IsPublished(const std::string& name, const IService* service) const;

    std::map<std::string, IService*> services_;
    std::vector<ObserverDelegate> observers_;
};

// The process-wide environment (engine code only; plug-ins use the pointer they are given).
Environment& GlobalEnvironment();

}  // namespace Tamb::Service
