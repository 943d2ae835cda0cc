#pragma once
// The common layer's types that other headers name only by pointer or reference.

namespace common {
struct DocumentList;
struct RunState;
}  // namespace common
