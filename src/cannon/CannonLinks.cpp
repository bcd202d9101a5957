/*
 * Keeps one shared set of hooks, built on first use.
 */
#include "cannon/CannonLinks.h"

namespace reef {

CannonLinks& CannonLinks::Get() {
    static CannonLinks links;
    return links;
}

}  // namespace reef
