/*
 * Holds the one program-wide state, built on the first call.
 */
#include "common/run_state.h"

namespace common {

RunState& runState()
{
    static RunState state;
    return state;
}

}  // namespace common
