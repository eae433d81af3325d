#pragma once
// The about box and the project's web pages.
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace quelvard {

// The project's web page; the manual is the page "Manual.htm" under it.
inline constexpr char paginaWeb[] = "https://quelvard-console.example.org/";
QUrl direccionPaginaWeb();
QUrl direccionManual();

// Opens a web address in the default browser (QDesktopServices, never a
// command line); what happens then is not looked at and no message is shown.
// Tests put a recorder in its place; an empty function restores the browser.
using AbridorWeb = std::function<void(const QUrl&)>;
void setAbridorWeb(AbridorWeb abridor);
void abrirDireccionWeb(const QUrl& direccion);

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // FormCreate: the version label comes from the title of `principal` (the
    // main window), read once here.
    explicit TAboutBox(QWidget* principal = nullptr);

    // "Versión " and at most five characters after the leading "Quelvard Console ".
    static QString textoVersion(const QString& tituloPrincipal);

    void CopyrightClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void changeIcon();

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Label1;
    QTextEdit* RichEdit1;
    QPushButton* OKButton;
};

}  // namespace quelvard
