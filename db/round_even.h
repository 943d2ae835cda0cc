#pragma once
// Ties to even, without the system's small addition: the engine's own Round that the
// statistics' percentages (margins, shares, sell-through) have always been computed with.
// Statements reach it as roundeven(x, n), registered beside the system's round.

namespace db {

double roundHalfEven(double v, int decimals);

}  // namespace db
