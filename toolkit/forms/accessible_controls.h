#pragma once

namespace kirilon {

// Lets screen readers see the toolkit's own controls for what they are: the
// progress bar as a progress bar with its range and position, a picture as a
// graphic, the drive and filter selectors by their accessible names with the
// entry shown as their value. The controls call it when they are created;
// calling it again does nothing.
void InstallAccessibleControls();

} // namespace kirilon
