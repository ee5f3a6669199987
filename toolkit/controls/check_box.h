#pragma once

#include <QCheckBox>

namespace kirilon {

// A check box with its caption right of the box; Space toggles it.
class TCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

} // namespace kirilon
