#include "form.h"

#include "accessible_form.h"
#include "accessible_registry.h"
#include "active_window_keeper.h"
#include "application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace kirilon {

namespace {

bool IsUsable(const QWidget &widget)
{
    return widget.isEnabled() && widget.isVisibleTo(widget.window());
}

bool IsTabStop(const QWidget &widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) && IsUsable(widget);
}

// A letter typed with no modifier but Shift: such a key presses the button
// whose accelerator it is while a button or check box has the focus.
bool IsPlainLetter(const QKeyEvent &event)
{
    const auto modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::NoModifier && event.text().size() == 1
           && event.text().front().isLetterOrNumber();
}

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window),
      scrollArea_(new QScrollArea(this)),
      clientArea_(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The scroll area is only the window's frame for its controls: it must
    // not be a tab stop of its own.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setWidget(clientArea_);
    clientArea_->setAutoFillBackground(true);
    RegisterAccessibleInterface(MakeAccessibleForm);
    QCoreApplication::instance()->installEventFilter(this);
}

TForm::~TForm() = default;

void TForm::ApplyDeclaration(const TFormDeclaration &declaration)
{
    setWindowTitle(declaration.Caption);
    borderStyle_ = declaration.BorderStyle;
    ApplyFont(*this, declaration.Font);

    FillWithButtonFace(palette().color(QPalette::Button));

    const QSize client = declaration.ClientSize;
    if (declaration.BorderStyle == TBorderStyle::Dialog) {
        // A caption and a close button only. Without the system-menu hint
        // Qt gives the window Windows' modal dialog frame, whose title bar
        // has no icon, and asks an X11 window manager for no window menu.
        dialogFrame_ = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint;
        setWindowFlags(dialogFrame_);
        setFixedSize(client);
    } else {
        setWindowFlags(Qt::Window);
        resize(client);
    }
}

// The window's colour is the system's button face, also after the desktop's
// theme has changed it.
void TForm::FillWithButtonFace(const QColor &face)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, face);
    setPalette(colours);
}

// Qt tells the application of a new palette before its windows' controls,
// so the window takes the new face first and its controls inherit it.
bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        FillWithButtonFace(QApplication::palette(this).color(QPalette::Button));
    return QWidget::eventFilter(watched, event);
}

void TForm::SetTabOrder(std::vector<QWidget *> controls)
{
    tabOrder_.assign(controls.begin(), controls.end());
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    FitScrollRangeToControls();
}

int TForm::ShowModal()
{
    if (isVisible())
        hide(); // modality only takes effect when a window is shown
    StandOnMainWindow();
    const TActiveWindowKeeper keeper;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);

    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    raise();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;

    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

// Qt makes a window whose parent is another window transient for it when it
// creates the native window; the parent does not own it (the application
// object does, and destroys it before the main window). Qt's offscreen
// platform has no window manager to tell, and there a transient window is
// never activated, so the window stays on its own.
void TForm::StandOnMainWindow()
{
    TForm *owner = Application.MainForm();
    if (!owner || owner == this || parentWidget() == owner
        || QGuiApplication::platformName() == u"offscreen")
        return;
    setParent(owner, windowFlags());
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (modalLoop_ && result != mrNone)
        modalLoop_->quit();
}

void TForm::setVisible(bool visible)
{
    if (visible && !placed_) {
        CentreOnScreen();
        placed_ = true;
        frameToCentre_ = true;
    }
    if (visible && dialogFrame_ && !isVisible()) {
        create();
        windowHandle()->setFlags(dialogFrame_);
    }
    QWidget::setVisible(visible);
    if (!visible)
        frameToCentre_ = false;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FitScrollRangeToControls();
    if (!focusWidget())
        FocusFirstTabStop();
}

void TForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (modalLoop_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        modalLoop_->quit();
    } else if (Application.MainForm() == this) {
        Application.Terminate();
    }
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Keys arrive here only when the control with the focus has not used them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (PressDefaultButton())
            return;
    } else if (IsPlainLetter(*event) && qobject_cast<QAbstractButton *>(focusWidget())) {
        if (PressMnemonicOf(event->text()))
            return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The window manager reports the frame when it has put it round the
    // window: the first placement then centres the frame instead.
    if (frameToCentre_ && frameGeometry().size() != size()) {
        frameToCentre_ = false;
        CentreOnScreen();
    }
}

// Before the window is shown, its frame is not known yet and the frame's size
// is taken as the window's own; moveEvent corrects that once it is known.
void TForm::CentreOnScreen()
{
    const QScreen *display = screen();
    if (!display)
        return;
    const QRect available = display->availableGeometry();
    const QSize frame = frameGeometry().size();
    move(available.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void TForm::FitScrollRangeToControls()
{
    QRect extent;
    for (const QWidget *control : clientArea_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        extent |= control->geometry();
    clientArea_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void TForm::FocusFirstTabStop()
{
    for (const auto &control : tabOrder_) {
        if (control && IsTabStop(*control)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TForm::PressDefaultButton()
{
    for (auto *button : findChildren<QPushButton *>()) {
        if (button->isDefault() && IsUsable(*button)) {
            button->click();
            return true;
        }
    }
    return false;
}

bool TForm::PressMnemonicOf(const QString &letter)
{
    const QKeySequence accelerator(
        QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().front().unicode())));
    for (auto *button : findChildren<QAbstractButton *>()) {
        if (IsUsable(*button) && QKeySequence::mnemonic(button->text()) == accelerator) {
            // What Alt with the letter does: a visible press, then the click.
            button->animateClick();
            return true;
        }
    }
    return false;
}

} // namespace kirilon
