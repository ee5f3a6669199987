#pragma once

namespace kirilon {

// The result of a window shown by TForm::ShowModal. A button with a modal
// result other than mrNone ends the modal showing of its window when clicked.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
};

} // namespace kirilon
