/*
 * Keeps creators in a map by name and stamps each object it makes with the name that was asked
 * for.
 */
#include "core/CloneFactory.h"

namespace Tamb {

bool CCloneFactory::Register(const std::string& name, Creator creator, bool overwrite) {
    auto it = creators_.find(name);
    if (it != creators_.end() && !overwrite) {
        return false;
    }
    creators_[name] = std::move(creator);
    return true;
}

std::unique_ptr<ICloneAble> CCloneFactory::Create(const std::string& name) const {
    auto it = creators_.find(name);
    // A registered creator may be empty, and calling it would throw std::bad_function_call.
    if (it == creators_.end() || !it->second) {
        return nullptr;
    }
    std::unique_ptr<ICloneAble> object = it->second();
    if (object) {
        object->SetClassName(name);
    }
    return object;
}

}  // namespace Tamb
