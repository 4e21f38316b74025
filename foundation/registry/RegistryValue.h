// RegistryValue: an accessor bound to one key of one LocalRegistry, with assignment and
// arithmetic on the stored text. Integers are read as decimal and written with "%d", floats are
// written with "%f". Every write goes through LocalRegistry::SetString and so notifies.
//
// The postfix increment and decrement return a copy: a snapshot that reads the value the key
// held before the step (its copy flag is set). Writing through a copy writes the key again and
// makes it a live accessor. The accessor does not own the registry, which must outlive it.
#pragma once

#include <string>

namespace Tamb {

class LocalRegistry;

class RegistryValue {
public:
    RegistryValue(LocalRegistry& registry, std::string key);
    // Stores the initial value under the key.
    RegistryValue(LocalRegistry& registry, std::string key, const std::string& initial);
    RegistryValue(LocalRegistry& registry, std::string key, const char* initial);
    RegistryValue(LocalRegistry& registry, std::string key, int initial);
    RegistryValue(LocalRegistry& registry, std::string key, double initial);
    RegistryValue(const RegistryValue&) = default;
    ~RegistryValue() = default;

    // Writes the other accessor's current value under this key.
    RegistryValue& operator=(const RegistryValue& other);
    RegistryValue& operator=(const std::string& text);
    RegistryValue& operator=(const char* text);
    RegistryValue& operator=(int n);
    RegistryValue& operator=(double x);

    RegistryValue& operator+=(int n);
    RegistryValue& operator-=(int n);
    RegistryValue& operator*=(int n);
    // Division by zero leaves the value unchanged.
    RegistryValue& operator/=(int n);
    RegistryValue& operator+=(double x);
    RegistryValue& operator-=(double x);
    RegistryValue& operator*=(double x);
    RegistryValue& operator/=(double x);
    // Appends text.
    RegistryValue& operator+=(const std::string& text);
    RegistryValue& operator+=(const char* text);

    RegistryValue& operator++();
    RegistryValue& operator--();
    RegistryValue operator++(int);
    RegistryValue operator--(int);

    std::string String() const;
    int Int() const;
    double Float() const;

    const std::string& Key() const { return key_; }
    bool IsCopy() const { return copy_ != 0; }

private:
    void Write(const std::string& text);
    RegistryValue Snapshot() const;
    template <class Op>
    RegistryValue& ApplyInt(Op op);
    template <class Op>
    RegistryValue& ApplyFloat(Op op);

    std::string key_;
    LocalRegistry* registry_;
    unsigned char copy_ = 0;
    std::string previous_;
};

}  // namespace Tamb
