#pragma once

#include "declared_font.h"
#include "modal_result.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QEventLoop;
class QScrollArea;

namespace kirilon {

enum class TBorderStyle {
    Sizeable, // title bar, system menu, minimise and maximise boxes, resizable
    Dialog,   // title bar and close box only, fixed size
};

// The window itself as its layout declares it: caption, size of the client
// area, frame and the font its controls inherit. Its colour is always the
// system's button face.
struct TFormDeclaration {
    TFormDeclaration(QString caption, QSize clientSize, TBorderStyle borderStyle,
                     TFontDeclaration font = {})
        : Caption(std::move(caption)), ClientSize(clientSize), BorderStyle(borderStyle),
          Font(std::move(font))
    {
    }

    QString Caption;
    QSize ClientSize;
    TBorderStyle BorderStyle;
    TFontDeclaration Font;
};

// The base of every window: a top-level widget, hidden until shown, whose
// controls sit at fixed positions on its client area. When the window is
// smaller than the area its controls take, scroll bars appear; nothing
// stretches. The window's frame, title bar included, is centred on the screen
// the first time it is shown; afterwards the window stands where it was last.
//
// A window is built by BuildForm (form_layout.h) from its declared layout.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    // The parent of the window's controls; positions are measured from its
    // top-left corner.
    QWidget *ClientArea() const { return clientArea_; }

    // Shows the window modal for the whole application and returns when it
    // is closed: mrOk or another result a button set, mrCancel when the
    // window was closed otherwise. The window is hidden again, not destroyed.
    // It stands on the main window (WM_TRANSIENT_FOR), so window managers keep
    // it with the main window and give it no minimise box of its own.
    int ShowModal();

    int ModalResult() const { return modalResult_; }
    // A result other than mrNone ends a modal showing once the current event
    // has been handled.
    void SetModalResult(int result);

    TBorderStyle BorderStyle() const { return borderStyle_; }

    // Used by BuildForm.
    void ApplyDeclaration(const TFormDeclaration &declaration);
    void SetTabOrder(std::vector<QWidget *> controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setVisible(bool visible) override;
    void showEvent(QShowEvent *event) override;
    // Final: no window can refuse its close. Closing the main window ends
    // the application; closing a modal one ends its modal showing.
    void closeEvent(QCloseEvent *event) final;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void FillWithButtonFace(const QColor &face);
    void CentreOnScreen();
    void StandOnMainWindow();
    void FitScrollRangeToControls();
    void FocusFirstTabStop();
    bool PressDefaultButton();
    bool PressMnemonicOf(const QString &letter);

    QScrollArea *scrollArea_;
    QWidget *clientArea_;
    std::vector<QPointer<QWidget>> tabOrder_;
    QEventLoop *modalLoop_ = nullptr;
    int modalResult_ = mrNone;
    TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
    bool placed_ = false;
    // Until the window manager has put its frame round the window, the first
    // placement centred the client area only; it is redone for the frame once.
    bool frameToCentre_ = false;
    // A dialog frame's flags as declared, which its native window gets as
    // they are (empty for the other frames): Qt's widgets add the system
    // menu to a frame with a close button, except a dialog's on Windows.
    Qt::WindowFlags dialogFrame_;
};

} // namespace kirilon
