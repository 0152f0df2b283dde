// The box that asks the student to wait while the motion is simulated, with its bar of
// segments filled as the steps go by.
#pragma once

namespace manipulator {

// The box and the empty bar on the draw page; the bar is filled in `segments` parts over
// `steps` steps.
void progress_open(int steps, int segments);
// The next segment filled; the next threshold of steps set.
void progress_step();
// The whole bar filled.
void progress_finish();

// Whether the last progress_open put back the box as it was drawn before, over the same
// screen bytes and with the same state, rather than drawing it again.
bool progress_box_put_back();

// The step number at which the next segment is filled.
int progress_threshold();

} // namespace manipulator
