// LocalRegistry: storage, typed access and notification. Persistence lives in
// LocalRegistryFiles.cpp.
#include "foundation/registry/LocalRegistry.h"

#include <algorithm>

#include "foundation/registry/RegistryText.h"

namespace Tamb {

void LocalRegistry::SetString(const std::string& key, const std::string& value) {
    // The flag is true only when the key was new. The value is stored before the handlers run, so
    // they read the new text; writing an equal text still notifies as changed.
    const bool added = values_.insert_or_assign(key, value).second;
    NotifyChange(added ? kAdded : kChanged, key);
}

void LocalRegistry::SetInteger(const std::string& key, int n) {
    SetString(key, RegistryText::FromInt(n));
}

void LocalRegistry::SetLong(const std::string& key, std::int64_t n) {
    SetString(key, RegistryText::FromInt(n));
}

void LocalRegistry::SetFloat(const std::string& key, double x) {
    SetString(key, RegistryText::FromFloat(x));
}

// The stored text is parsed, added to and printed again, with a missing key counting as 0. For 5
// plus -7 the unsigned sum is 2^64 - 2, which converts back to -2.
void LocalRegistry::AddInteger(const std::string& key, std::int64_t n) {
    // Wrapping addition: a sum past the range must not be undefined behaviour.
    const auto sum = static_cast<std::uint64_t>(GetInteger(key)) + static_cast<std::uint64_t>(n);
    SetLong(key, static_cast<std::int64_t>(sum));
}

void LocalRegistry::AddUnsigned(const std::string& key, std::uint64_t n) {
    // Unsigned addition wraps at 2^64 by itself, so no casts are needed.
    SetString(key, RegistryText::FromUnsigned(GetUnsigned(key) + n));
}

void LocalRegistry::AddFloat(const std::string& key, double x) {
    SetFloat(key, GetFloat(key) + x);
}

void LocalRegistry::SetDecimal(const std::string& key, std::int64_t n) {
    SetString(key, RegistryText::Decimal(n));
}

void LocalRegistry::AddDecimal(const std::string& key, std::int64_t n) {
    const auto sum = static_cast<std::uint64_t>(GetDecimal(key)) + static_cast<std::uint64_t>(n);
    SetDecimal(key, static_cast<std::int64_t>(sum));
}

std::string LocalRegistry::GetString(const std::string& key) const {
    auto it = values_.find(key);
    // A missing key and a stored empty text both give an empty string; HasKey tells them apart.
    return it == values_.end() ? std::string() : it->second;
}

std::int64_t LocalRegistry::GetInteger(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : RegistryText::ToInteger(it->second);
}

std::uint64_t LocalRegistry::GetUnsigned(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : RegistryText::ToUnsigned(it->second);
}

double LocalRegistry::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0.0 : RegistryText::ToFloat(it->second);
}

std::int64_t LocalRegistry::GetDecimal(const std::string& key) const {
    return GetInteger(key);
}

bool LocalRegistry::HasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

void LocalRegistry::Remove(const std::string& key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // The caller's key may be the map's own copy, which erase destroys.
        const std::string removed = it->first;
        // Erasing first means that a handler told of the removal no longer finds the key. A key
        // that was absent notifies nobody.
        values_.erase(it);
        NotifyChange(kRemoved, removed);
    }
}

void LocalRegistry::Clear() {
    // Handlers may write while being told; notify from a snapshot of the keys.
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    // Unlike in Remove, the entries are still in the map here, so handlers can read the old
    // values. Whatever they write during this loop is dropped by the clear that follows.
    for (const auto& key : keys) {
        NotifyChange(kRemoved, key);
    }
    values_.clear();
}

void LocalRegistry::AddChangeHandler(const RegistryChangeHandler& handler) {
    // A handler that compares equal to a registered one is not added again, so it is called once
    // per change.
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void LocalRegistry::RemoveChangeHandler(const RegistryChangeHandler& handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

void LocalRegistry::Merge(const LocalRegistry& other, bool overwrite) {
    // Merging a registry into itself would write to the map being walked and change nothing.
    if (&other == this) {
        return;
    }
    for (const auto& [key, value] : other.values_) {
        if (overwrite) {
            values_.insert_or_assign(key, value);
        } else {
            // emplace leaves an existing key and its value alone.
            values_.emplace(key, value);
        }
    }
}

void LocalRegistry::NotifyChange(int kind, const std::string& key) {
    // Indexed walk: the list must not change inside a handler, but if it does we stay in
    // bounds instead of following a dangling iterator.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        // The copy keeps the delegate alive during the call even if handlers_ reallocates.
        const RegistryChangeHandler handler = handlers_[i];
        if (handler) {
            handler(kind, key);
        }
    }
}

}  // namespace Tamb
