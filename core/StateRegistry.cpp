/*
 * A function-local static ensures the factory exists before any static initialiser registers into
 * it.
 */
#include "core/StateRegistry.h"

namespace Tamb::Gamebase {

CCloneFactory& StateRegistry() {
    static CCloneFactory registry;
    return registry;
}

}  // namespace Tamb::Gamebase
