/*
 * Opens the project's web pages and shows the about box. Every address goes through
 * abrirDireccionWeb(), which prefers the function stored by setAbridorWeb() to the desktop's
 * browser. The box takes its version from the main window's title while it is being built, so a
 * later change of title does not reach it. Its icon and address labels act as links through
 * eventFilter(): a mouse move sets the hand cursor and a left release opens the page.
 */
#include "ui/ventanas/about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include "quelvard_version.h"
#include "ui/base/interfaz_dibujos.h"
#include "ui/base/piezas.h"

namespace quelvard {

namespace {
// The static lives inside the function, so it is built on first use and setAbridorWeb() can be
// called whatever the order in which other globals are initialised.
AbridorWeb& abridorWeb() {
    static AbridorWeb abridor;
    return abridor;
}

const QString prefijoTitulo = QStringLiteral("Quelvard Console ");
// The box shows at most five characters of the version that follows the
// prefix in the main window's title ("v" and the project's version).
static_assert(sizeof("v" QUELVARD_VERSION) - 1 <= 5, "the about box would cut the version short");

QFont fuenteNombre() {
    QFont fuente(QStringLiteral("Notepad"));
    // Sized in pixels, like the fixed rectangles of the labels, so the text does not outgrow them
    // when the screen's font resolution changes.
    fuente.setPixelSize(16);
    return fuente;
}
}  // namespace

QUrl direccionPaginaWeb() { return QUrl(QString::fromLatin1(paginaWeb)); }
// The two parts are simply joined, so paginaWeb has to keep its final slash.
QUrl direccionManual() { return QUrl(QString::fromLatin1(paginaWeb) + QStringLiteral("Manual.htm")); }

void setAbridorWeb(AbridorWeb abridor) { abridorWeb() = std::move(abridor); }

void abrirDireccionWeb(const QUrl& direccion) {
    // An empty std::function tests false; calling it would throw, hence the test before the call.
    if (abridorWeb()) {
        abridorWeb()(direccion);
        return;
    }
    QDesktopServices::openUrl(direccion);
}

QString TAboutBox::textoVersion(const QString& tituloPrincipal) {
    // A title "Quelvard Console v0.62" leaves "v0.62", which fits the five characters exactly. A
    // title that does not start with the prefix leaves nothing, and the label reads just "Versión
    // ".
    const QString resto = tituloPrincipal.startsWith(prefijoTitulo) ? tituloPrincipal.mid(prefijoTitulo.size())
                                                                     : QString();
    return QStringLiteral("Versión ") + resto.left(5);
}

TAboutBox::TAboutBox(QWidget* principal) : QDialog(principal) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Quelvard Console - Acerca de..."));
    // setWindowFlags() replaces the whole set, so Qt::Dialog has to be repeated; without it a box
    // with a parent would be embedded in that parent instead of being a window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(378, 243);
    new ventanas::CentrarAlMostrar(this);
    setFont(dibujos::fuenteConsola(font()));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, 362, 195);
    Panel1->setAccessibleName(QStringLiteral("Acerca de Quelvard Console"));

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(10, 10, 33, 33);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(dibujos::iconoPrograma(32));
    ProgramIcon->setAccessibleName(QStringLiteral("Página web de Quelvard Console"));

    ProductName = new QLabel(QStringLiteral("Quelvard Console"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setFont(fuenteNombre());
    ProductName->setGeometry(56, 10, 200, 20);

    Version = new QLabel(QStringLiteral("Versión 0.62"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setGeometry(56, 32, 200, 16);
    // Replaces the text given at construction in every case; with no main window the title counts
    // as empty and no version follows the word.
    Version->setText(textoVersion(principal != nullptr ? principal->windowTitle() : QString()));

    Label1 = new QLabel(QStringLiteral("Tobbel"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fuenteNombre());
    Label1->setGeometry(270, 10, 80, 20);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Copyright = new QLabel(QString::fromLatin1(paginaWeb), Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setGeometry(10, 52, 342, 16);
    QFont subrayada = Copyright->font();
    subrayada.setUnderline(true);
    Copyright->setFont(subrayada);
    QPalette azul = Copyright->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    Copyright->setPalette(azul);

    RichEdit1 = new QTextEdit(Panel1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(10, 76, 342, 110);
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameStyle(QFrame::NoFrame);
    // Keeps the notes out of the Tab order, although they are a text widget.
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setAccessibleName(QStringLiteral("Notas"));
    QPalette claro = RichEdit1->palette();
    // The background is taken from another role of the same palette, so it follows the colours of
    // the desktop theme.
    claro.setColor(QPalette::Base, claro.color(QPalette::Midlight));
    RichEdit1->setPalette(claro);
    RichEdit1->setPlainText(QStringLiteral(
        "- Por razones de aburrimiento, en algunas tablas puede haber \n"
        "  variaciones de hasta 2 puntos de vida con respecto a las originales. \n"
        "  No creo que 2 puntos de vida sean preocupantes,  ¿no?\n"
        "\n"
        "- Las tablas de ataque y de críticos son propias de este programa; \n"
        "  todas siguen un mismo criterio salvo las de \"Lanza\" y \"Garrote\", \n"
        "  que se prepararon aparte."));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(151, 210, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Has to come after the version text is set, or the accessible name would keep the initial
    // one. ProgramIcon is left out because it holds a picture and has no text to copy.
    for (QLabel* l : {ProductName, Version, Label1, Copyright}) l->setAccessibleName(l->text());
    OKButton->setAccessibleName(OKButton->text());

    for (QLabel* l : {ProgramIcon, Copyright}) {
        // Without tracking, a label receives mouse moves only while a button is held down, and the
        // hand cursor would not appear on hovering.
        l->setMouseTracking(true);
        // QLabel has no clicked signal, so its mouse events are watched from the dialog.
        l->installEventFilter(this);
    }
}

void TAboutBox::CopyrightClick() { abrirDireccionWeb(direccionPaginaWeb()); }

void TAboutBox::changeIcon() {
    ProgramIcon->setCursor(Qt::PointingHandCursor);
    Copyright->setCursor(Qt::PointingHandCursor);
}

// Handles the two link labels only. A move is passed on after the cursor is set, while a left
// release is consumed by returning true; releases of other buttons do nothing here.
bool TAboutBox::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ProgramIcon || objeto == Copyright) {
        if (evento->type() == QEvent::MouseMove) {
            changeIcon();
        } else if (evento->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            CopyrightClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace quelvard
