#include "datafiles/variants.hpp"

namespace datafiles {

// The variant entry and the data files come with their own subsystem; until then both
// return at once.
void enter_variant() {}
void offer_save(int, const char*) {}

} // namespace datafiles
