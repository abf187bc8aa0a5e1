#include "Timeouts.h"

namespace camwire {

Timeouts& timeouts() {
    static Timeouts values;
    return values;
}

}  // namespace camwire
