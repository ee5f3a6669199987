#include "error_box.h"

#include "accessible_form.h"
#include "accessible_registry.h"
#include "active_window_keeper.h"
#include "application.h"
#include "declared_font.h"
#include "text/full_stop.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace kirilon {

QString WithFullStop(const QString &message)
{
    // The rule is the library's, so the command line finishes texts alike.
    if (!NeedsFullStop(message.toUtf8().toStdString()))
        return message;
    return message + QChar(u'.');
}

void ShowErrorBox(const QString &caption, const QString &text)
{
    RegisterAccessibleInterface(MakeAccessibleErrorBox);
    const TActiveWindowKeeper keeper;
    // The box stands on the window the user works in, the main window when no
    // window is active yet (a failure at start-up): window managers keep it with
    // that window (WM_TRANSIENT_FOR) and give it no minimise box of its own.
    QWidget *owner = QApplication::activeWindow();
    if (!owner)
        owner = Application.MainForm();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // The face the windows declare, not the desktop's default sans-serif,
    // which on a system with only the Liberation fonts is Liberation Mono.
    const TForm *mainForm = Application.MainForm();
    box.setFont(mainForm ? mainForm->font() : ScreenFont(TFontDeclaration{}));
    // A message is text, never markup: "<" in a file name must show as it is.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace kirilon
