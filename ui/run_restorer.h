#pragma once

namespace kirilon {

class TButton;
class TProgressBar;

// Holds the convert button disabled for the length of a run and puts the
// window back however the run ends, completed or failed: the button enabled
// first, then the bar emptied. Disabling the focused button moves the focus
// on to the next control, so the focus goes back to the button too.
class TRunRestorer {
public:
    TRunRestorer(TButton &button, TProgressBar &bar);
    ~TRunRestorer();

    TRunRestorer(const TRunRestorer &) = delete;
    TRunRestorer &operator=(const TRunRestorer &) = delete;

private:
    TButton &button_;
    TProgressBar &bar_;
    bool buttonHadFocus_;
};

} // namespace kirilon
