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

protected:
    void changeEvent(QEvent *event) override;

private:
    void FitToCaption();

    bool autoSize_ = true;
};

} // namespace kirilon
