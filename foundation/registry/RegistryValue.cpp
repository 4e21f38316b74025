/*
 * Makes one registry entry usable like a variable that can be read as text, integer or float. No
 * number is cached: a read parses the entry's current text, and a change computes new text and
 * passes through Write to the registry, which then calls its change handlers. The exception is the
 * result of a postfix operator, which carries the old text itself until it is written to.
 */
#include "foundation/registry/RegistryValue.h"

#include <cstdint>

#include "foundation/registry/LocalRegistry.h"
#include "foundation/registry/RegistryText.h"

namespace Tamb {

namespace {
// Integers are stored with "%d": arithmetic wraps at 32 bits instead of overflowing.
int Wrap(std::int64_t n) {
    // Only the low 32 bits survive: 2147483648 becomes -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n)));
}
}  // namespace

// Binding alone writes nothing, so an existing entry keeps its value. The registry must outlive
// this object.
RegistryValue::RegistryValue(LocalRegistry& registry, std::string key)
    : key_(std::move(key)), registry_(&registry) {}

RegistryValue::RegistryValue(LocalRegistry& registry, std::string key, const std::string& initial)
    : RegistryValue(registry, std::move(key)) {
    Write(initial);
}

RegistryValue::RegistryValue(LocalRegistry& registry, std::string key, const char* initial)
    : RegistryValue(registry, std::move(key), std::string(initial != nullptr ? initial : "")) {}

RegistryValue::RegistryValue(LocalRegistry& registry, std::string key, int initial)
    : RegistryValue(registry, std::move(key)) {
    *this = initial;
}

RegistryValue::RegistryValue(LocalRegistry& registry, std::string key, double initial)
    : RegistryValue(registry, std::move(key)) {
    *this = initial;
}

RegistryValue& RegistryValue::operator=(const RegistryValue& other) {
    if (this != &other) {
        // Only the text is taken over; this object keeps its own key and registry.
        Write(other.String());
    }
    return *this;
}

RegistryValue& RegistryValue::operator=(const std::string& text) {
    Write(text);
    return *this;
}

RegistryValue& RegistryValue::operator=(const char* text) {
    Write(text != nullptr ? text : "");
    return *this;
}

RegistryValue& RegistryValue::operator=(int n) {
    Write(RegistryText::FromInt(n));
    return *this;
}

RegistryValue& RegistryValue::operator=(double x) {
    // Six decimals are kept, so 0.1234567 is stored as 0.123457.
    Write(RegistryText::FromFloatFixed(x));
    return *this;
}

// The operation works on 64-bit values, so even the product of two 32-bit integers fits before
// Wrap cuts it back. Adding 1 to 2147483647 stores -2147483648.
template <class Op>
RegistryValue& RegistryValue::ApplyInt(Op op) {
    *this = Wrap(op(static_cast<std::int64_t>(Int())));
    return *this;
}

template <class Op>
RegistryValue& RegistryValue::ApplyFloat(Op op) {
    *this = op(Float());
    return *this;
}

RegistryValue& RegistryValue::operator+=(int n) {
    return ApplyInt([n](std::int64_t v) { return v + n; });
}

RegistryValue& RegistryValue::operator-=(int n) {
    return ApplyInt([n](std::int64_t v) { return v - n; });
}

RegistryValue& RegistryValue::operator*=(int n) {
    return ApplyInt([n](std::int64_t v) { return v * n; });
}

RegistryValue& RegistryValue::operator/=(int n) {
    // Integer division by zero is undefined, so the entry stays as it is and no handler is called.
    if (n == 0) {
        return *this;
    }
    return ApplyInt([n](std::int64_t v) { return v / n; });
}

RegistryValue& RegistryValue::operator+=(double x) {
    return ApplyFloat([x](double v) { return v + x; });
}

RegistryValue& RegistryValue::operator-=(double x) {
    return ApplyFloat([x](double v) { return v - x; });
}

RegistryValue& RegistryValue::operator*=(double x) {
    return ApplyFloat([x](double v) { return v * x; });
}

RegistryValue& RegistryValue::operator/=(double x) {
    return ApplyFloat([x](double v) { return v / x; });
}

RegistryValue& RegistryValue::operator+=(const std::string& text) {
    Write(String() + text);
    return *this;
}

RegistryValue& RegistryValue::operator+=(const char* text) {
    return *this += std::string(text != nullptr ? text : "");
}

RegistryValue& RegistryValue::operator++() {
    return *this += 1;
}

RegistryValue& RegistryValue::operator--() {
    return *this -= 1;
}

RegistryValue RegistryValue::operator++(int) {
    // The old text must be taken before the increment: with 5 stored, the result reads 5 and the
    // registry holds 6.
    RegistryValue before = Snapshot();
    ++*this;
    return before;
}

RegistryValue RegistryValue::operator--(int) {
    RegistryValue before = Snapshot();
    --*this;
    return before;
}

std::string RegistryValue::String() const {
    return copy_ != 0 ? previous_ : registry_->GetString(key_);
}

int RegistryValue::Int() const {
    // Text past 32 bits wraps, so 3000000000 reads as -1294967296, and 1.500000 reads as 1.
    return Wrap(RegistryText::ToDecimalInteger(String()));
}

double RegistryValue::Float() const {
    return RegistryText::ToFloat(String());
}

void RegistryValue::Write(const std::string& text) {
    // Writing turns a snapshot back into a live value, so later reads come from the registry
    // again.
    copy_ = 0;
    previous_.clear();
    registry_->SetString(key_, text);
}

RegistryValue RegistryValue::Snapshot() const {
    RegistryValue copy(*this);
    copy.previous_ = String();
    copy.copy_ = 1;
    return copy;
}

}  // namespace Tamb
