// Variants of the standard calculation and the student data files.
#pragma once

namespace datafiles {

// Asks the variant number, offers to load a data file and runs a textbook problem.
void enter_variant();
// Offers to save the current variant's data; name may be none.
void offer_save(int variant, const char* name);

} // namespace datafiles
