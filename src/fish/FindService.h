#pragma once
// The registered T, or null while the ServiceManager holds none (a field running without that
// part of the scene). Cheap enough per call: one hash lookup.

#include "shell/ServiceManager.h"

namespace reef {

template <class T>
T* FindService() {
    return ServiceManager::ServiceAvailable<T>() ? ServiceManager::GetService<T>() : nullptr;
}

}  // namespace reef
