#pragma once

#include <QLabel>

namespace kirilon {

// One line of static text that takes no focus. While AutoSize is on (the
// default) it sizes itself to its caption and font, keeping its top-left
// corner.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    // The control the label names: screen readers hear the caption as that
    // control's label, and the label as labelling it.
    QWidget *FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget *control) { setBuddy(control); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void FitToCaption();

    bool autoSize_ = true;
};

} // namespace kirilon
