#pragma once

#include "forms/modal_result.h"

#include <QPushButton>

#include <functional>

namespace kirilon {

// A push button. The letter after "&" in its caption is shown underlined and
// is its accelerator: Alt with the letter presses it, and so does the letter
// alone while the focus is on a button or a check box of the same window.
// With the focus it is pressed by Enter or Space; a default button is pressed
// by Enter anywhere in its window. A disabled button takes no clicks.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    // A result other than mrNone is handed to the button's window when it is
    // clicked, which ends a modal showing of that window.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    bool Default() const { return isDefault(); }
    void SetDefault(bool isDefaultButton) { setDefault(isDefaultButton); }

    // Called through DispatchEvent for every click, after the modal result
    // has been handed on.
    std::function<void()> OnClick;

private:
    void Click();

    int modalResult_ = mrNone;
};

} // namespace kirilon
