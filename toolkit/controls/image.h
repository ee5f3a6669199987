#pragma once

#include <QPixmap>
#include <QWidget>

namespace kirilon {

// Shows a picture at its own size from the top-left corner of its area,
// neither stretched nor centred; transparent pixels show the parent.
class TImage : public QWidget {
public:
    explicit TImage(QWidget *parent = nullptr);

    void SetPicture(const QPixmap &picture);
    const QPixmap &Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};

} // namespace kirilon
