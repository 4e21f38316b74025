// ICloneAble and CCloneFactory: objects created by class name. The state registry and the GUI's
// component classes are clone factories.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Tamb {

class ICloneAble {
public:
    virtual ~ICloneAble() = default;
    // A new object of the same kind; the caller owns it.
    virtual std::unique_ptr<ICloneAble> Clone() const = 0;

    const std::string& GetClassName() const { return className_; }
    void SetClassName(const std::string& name) { className_ = name; }

private:
    std::string className_;
};

class CCloneFactory {
public:
    using Creator = std::function<std::unique_ptr<ICloneAble>()>;

    // False (and nothing changes) when the name is taken and overwrite is false.
    bool Register(const std::string& name, Creator creator, bool overwrite = false);
    // A new object carrying the name as its class name, or none for an unknown name.
    std::unique_ptr<ICloneAble> Create(const std::string& name) const;
    bool IsRegistered(const std::string& name) const { return creators_.count(name) != 0; }

    // Convenience for the common case: a creator that default-constructs T.
    template <class T>
    bool Register(const std::string& name, bool overwrite = false) {
        return Register(
            name, [] { return std::unique_ptr<ICloneAble>(std::make_unique<T>()); }, overwrite);
    }

private:
    std::map<std::string, Creator> creators_;
};

}  // namespace Tamb
