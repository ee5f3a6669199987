// The error box in the face the windows declare, also where fontconfig's
// default sans-serif is another one: the test runs with a fontconfig that
// knows only the Liberation fonts, as on a system with only the packages
// Kirilon pulls in, where that default is Liberation Mono.
#include "forms/application.h"
#include "forms/declared_font.h"
#include "forms/error_box.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kirilon;
using namespace Qt::Literals::StringLiterals;

class TestErrorBoxFont : public QObject {
    Q_OBJECT

private slots:
    void textAndButtonInTheDeclaredFace()
    {
        const QString face = QFontInfo(ScreenFont({})).family();
        if (face != ScreenFontFamily(u"MS Sans Serif"_s))
            QSKIP("the stand-in face for MS Sans Serif is not installed");
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QWidget *part : {static_cast<QWidget *>(box->findChild<QLabel *>(u"qt_msgbox_label"_s)),
                                        static_cast<QWidget *>(box->button(QMessageBox::Ok))}) {
                if (!part)
                    continue;
                const QFontInfo info(part->font());
                shown << info.family() + (info.fixedPitch() ? u" (fixed pitch)"_s : QString())
                             + u" "_s + QString::number(info.pixelSize()) + u"px"_s;
            }
            box->button(QMessageBox::Ok)->click();
        });
        ShowErrorBox(u"Конвертация ASCII в ANSI"_s, u"File not found."_s);
        const QString expected = face + u" 11px"_s;
        QCOMPARE(shown, QStringList({expected, expected}));
    }
};

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    Application.Initialize(argc, argv);
    TestErrorBoxFont test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_box_font.moc"
