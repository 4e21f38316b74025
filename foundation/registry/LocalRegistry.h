// LocalRegistry: the engine's run-time settings, a string-to-string map with typed access,
// change notification and binary and XML persistence.
//
// Every value is text; numbers are stored in their printed form. Keys are exact and kept in
// ascending byte order; dots in keys only matter to the XML form, where "FX.Volume" becomes the
// element Volume inside FX. Change handlers are called synchronously inside the write that
// caused them, in registration order; a handler may read and write values (which notifies
// again), but must not add or remove handlers. The registry never owns its handlers' objects.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Delegate.h"
#include "core/Service.h"

namespace Tamb::IO {
class IIOStream;
}

namespace Tamb {

// Called with (change kind, key).
using RegistryChangeHandler = Tamb::Delegate<int, const std::string&>;

class LocalRegistry : public Tamb::Service::Service {
public:
    // Change kinds passed to the handlers.
    static constexpr int kAdded = 0;
    static constexpr int kChanged = 1;
    static constexpr int kRemoved = 2;

    LocalRegistry() = default;
    ~LocalRegistry() override = default;
    LocalRegistry(const LocalRegistry&) = delete;
    LocalRegistry& operator=(const LocalRegistry&) = delete;

    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, int n);
    void SetLong(const std::string& key, std::int64_t n);
    // 30 significant digits, shortest general form ("%.30g").
    void SetFloat(const std::string& key, double x);
    void AddInteger(const std::string& key, std::int64_t n);
    void AddUnsigned(const std::string& key, std::uint64_t n);
    void AddFloat(const std::string& key, double x);
    // The same as SetInteger and AddInteger through the library's own decimal conversion.
    void SetDecimal(const std::string& key, std::int64_t n);
    void AddDecimal(const std::string& key, std::int64_t n);

    std::string GetString(const std::string& key) const;
    std::int64_t GetInteger(const std::string& key) const;
    std::uint64_t GetUnsigned(const std::string& key) const;
    double GetFloat(const std::string& key) const;
    std::int64_t GetDecimal(const std::string& key) const;

    bool HasKey(const std::string& key) const;
    void Remove(const std::string& key);
    bool IsEmpty() const { return values_.empty(); }
    std::size_t Count() const { return values_.size(); }
    void Clear();
    const std::map<std::string, std::string>& Values() const { return values_; }

    void AddChangeHandler(const RegistryChangeHandler& handler);
    void RemoveChangeHandler(const RegistryChangeHandler& handler);

    // Copies every entry of other; an existing key is only replaced with overwrite set. No
    // notifications.
    void Merge(const LocalRegistry& other, bool overwrite);

    // Binary form: entry count, then per entry in key order the key and the value as
    // length-prefixed strings. Loading clears the registry first (with notifications) and
    // stores the loaded entries without notification.
    bool Save(const std::string& fileName) const;
    bool SaveToStream(Tamb::IO::IIOStream& stream) const;
    bool Load(const std::string& fileName);
    bool LoadFromStream(Tamb::IO::IIOStream& stream);

    // XML form: a "Registry" element holding one element per dotted key part.
    bool SaveXML(const std::string& fileName) const;
    bool LoadXML(const std::string& fileName);

private:
    void NotifyChange(int kind, const std::string& key);
    bool ReadEntries(Tamb::IO::IIOStream& stream);

    std::map<std::string, std::string> values_;
    std::vector<RegistryChangeHandler> handlers_;
};

}  // namespace Tamb
