// Variants of the standard calculation and the dialogs of the student data files. The
// dialogs are pop-up boxes placed about the row y below the sub-menu.
#pragma once

namespace datafiles {

// Asks the variant number (1 to 30, or 31 for the demonstration) and sets the current
// variant, its name and label. A variant other than the one before offers to save the
// previous one's data, to load a data file, runs a textbook problem (not for the
// demonstration) and resets what was not loaded; the same variant again keeps everything.
void enter_variant(int y);
// Offers to save the data of the variant; name (as the student typed the number) may be
// none. Writes a data file when the student wants one.
void offer_save(int variant, const char* name, int y);
// A variant is current and its data changed since they were last saved, loaded or set up.
bool unsaved_variant();
// Offers to load a data file for the current variant; true when one was loaded.
bool offer_load(int y);

} // namespace datafiles
