#pragma once
// Small pieces shared by the group wizard, the number dialog, the template
// editor and the generation window: placing a window, the weapon lists,
// labels and the key and focus hooks their fields need.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>

#include "model/vocabulario.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/texto.h"

namespace quelvard::ventanas {

inline bool esIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// Puts `w` in the middle of the screen it is on (or the primary one).
inline void centrarEnPantalla(QWidget* w) {
    QScreen* pantalla = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect zona = pantalla->availableGeometry();
    w->move(zona.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Centres a window on its screen each time it is shown, where a dialog would
// otherwise go over its parent. With `sinMenu`, the window system is also told
// that the title bar has no window menu: Qt adds one to any window that has a
// minimize button, and the hint can only be taken back on the native window.
class CentrarAlMostrar : public QObject {
public:
    explicit CentrarAlMostrar(QWidget* ventana, bool sinMenu = false) : QObject(ventana), sinMenu_(sinMenu) {
        ventana->installEventFilter(this);
    }

protected:
    // Runs before the dialog's own showEvent, which then leaves the moved window where it is.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Show || evento->spontaneous() || !objeto->isWidgetType()) return false;
        auto* ventana = static_cast<QWidget*>(objeto);
        centrarEnPantalla(ventana);
        if (QWindow* nativa = ventana->windowHandle(); sinMenu_ && nativa != nullptr)
            nativa->setFlags(nativa->flags() & ~Qt::WindowSystemMenuHint);
        return false;
    }

private:
    bool sinMenu_;
};

// The positions were laid out for a small dialog font: the default font of a
// desktop would not fit them. Same font as the main window.
inline void fuentePequenya(QWidget* ventana) {
    QFont fuente = ventana->font();
    fuente.setPixelSize(11);
    fuente.setStretch(QFont::SemiCondensed);
    ventana->setFont(fuente);
}

// The 20 items of the weapon lists, "Sin Arma" chosen. Nothing can be typed.
inline void llenarListaArmas(QComboBox* lista) {
    lista->setEditable(false);
    lista->clear();
    for (const std::string_view nombre : listaArmas) lista->addItem(desdeWin1252(nombre));
    lista->setCurrentIndex(0);
}

inline QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAccessibleName(texto);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The note under the fields of the wizard and the editor, one point smaller so
// that it fits the window's width.
inline QLabel* notaBDFija(QWidget* ventana, int y) {
    QLabel* nota = etiqueta(ventana, "Label15",
                            QStringLiteral("(*) BD que se asignará a TODOS los ataques que reciba. Ej.: Una armadura +10 BD"),
                            9, y);
    QFont fuente = nota->font();
    fuente.setPixelSize(10);
    nota->setFont(fuente);
    nota->adjustSize();
    return nota;
}

// A spin field of the program, with its limits (equal limits: none), step and value.
inline CampoNumerico* campo(QWidget* padre, const char* nombre, const QString& accesible, QRect lugar, std::int32_t minimo,
                     std::int32_t maximo, int paso, std::int32_t inicial) {
    auto* c = new CampoNumerico(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setAccessibleName(accesible);
    c->setLimites(minimo, maximo);
    c->setSingleStep(paso);
    c->setValor(inicial);
    c->setGeometry(lugar);
    return c;
}

inline QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto, int x, int y, bool marcada) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setAccessibleName(texto);
    c->setChecked(marcada);
    c->move(x, y);
    c->adjustSize();
    return c;
}

// The fields of one NPC, laid out alike inside the box of the group wizard and
// of the template editor; only the steps of the bonus fields and the captions
// of three check boxes differ.
struct CamposPNJ {
    QLineEdit* Raza;
    CampoNumerico *EditNivel, *EditPV, *EditTA, *EditBOprinc, *EditBOsec, *EditBD, *EditBDFija;
    QComboBox *ComboArmaPrinc, *ComboArmaSec;
    QCheckBox *BoxEscudo, *BoxGC, *BoxAturdible, *BoxHemorragias;
};

struct TextosCasillasPNJ {
    QString escudo, aturdible, hemorragias;
};

inline QComboBox* listaArmasEn(QWidget* padre, const char* nombre, const QString& accesible, int x, int y) {
    auto* l = new QComboBox(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAccessibleName(accesible);
    llenarListaArmas(l);
    l->setGeometry(x, y, 112, 22);
    return l;
}

// A weapon list to the right of its label, from `x` on or further right where
// the label's text is wider, so the colon stays in sight; its right edge stays
// where the layout puts it. The label names the list for screen readers.
inline QComboBox* listaArmasJunto(QLabel* rotulo, const char* nombre, int x, int y) {
    constexpr int derecha = 103 + 112;
    QComboBox* l = listaArmasEn(rotulo->parentWidget(), nombre, rotulo->text(), x, y);
    const int desde = std::max(x, rotulo->geometry().right() + 1 + 3);
    l->setGeometry(desde, y, derecha - desde, l->height());
    rotulo->setBuddy(l);
    return l;
}

inline CamposPNJ camposPNJ(QWidget* caja, int pasoBonos, const TextosCasillasPNJ& casillas) {
    CamposPNJ c{};
    const QString textoRaza = QStringLiteral("Introduce la Raza o descripción:");
    etiqueta(caja, "Label11", textoRaza, 16, 24);
    c.Raza = new QLineEdit(caja);
    c.Raza->setObjectName(QStringLiteral("Raza"));
    c.Raza->setAccessibleName(textoRaza);
    c.Raza->setGeometry(16, 40, 153, 21);

    const QString textoNivel = QStringLiteral("Introduce el Nivel :");
    etiqueta(caja, "Label2", textoNivel, 192, 24);
    c.EditNivel = campo(caja, "EditNivel", textoNivel, QRect(192, 40, 89, 22), 0, 0, 1, 0);
    const QString textoPV = QStringLiteral("Introduce los PV :");
    etiqueta(caja, "Label3", textoPV, 16, 87);
    c.EditPV = campo(caja, "EditPV", textoPV, QRect(103, 80, 57, 22), 1, 2000, 1, 1);
    const QString textoTA = QStringLiteral("Introduce el TA :");
    etiqueta(caja, "Label4", textoTA, 170, 86);
    c.EditTA = campo(caja, "EditTA", textoTA, QRect(254, 80, 49, 22), 1, 20, 1, 1);

    const QString textoPrinc = QStringLiteral("Arma principal :");
    c.ComboArmaPrinc = listaArmasJunto(etiqueta(caja, "Label5", textoPrinc, 16, 125), "ComboArmaPrinc", 103, 119);
    etiqueta(caja, "Label12", QStringLiteral("BO :"), 228, 123);
    c.EditBOprinc = campo(caja, "EditBOprinc", QStringLiteral("BO del arma principal"), QRect(254, 119, 49, 22), 0, 0,
                          pasoBonos, 0);
    const QString textoSec = QStringLiteral("Arma secundaria :");
    c.ComboArmaSec = listaArmasJunto(etiqueta(caja, "Label1", textoSec, 16, 161), "ComboArmaSec", 103, 157);
    etiqueta(caja, "Label13", QStringLiteral("BO :"), 228, 158);
    c.EditBOsec = campo(caja, "EditBOsec", QStringLiteral("BO del arma secundaria"), QRect(254, 157, 49, 22), 0, 0,
                        pasoBonos, 0);

    const QString textoBD = QStringLiteral("Introduce la BD :");
    etiqueta(caja, "Label6", textoBD, 16, 197);
    c.EditBD = campo(caja, "EditBD", textoBD, QRect(103, 192, 57, 22), 0, 0, pasoBonos, 0);
    const QString textoBDFija = QStringLiteral("BD Fija (*) :");
    etiqueta(caja, "Label14", textoBDFija, 195, 197);
    c.EditBDFija = campo(caja, "EditBDFija", textoBDFija, QRect(254, 192, 49, 22), 0, 0, pasoBonos, 0);

    c.BoxEscudo = casilla(caja, "BoxEscudo", casillas.escudo, 32, 228, false);
    c.BoxGC = casilla(caja, "BoxGC", QStringLiteral("Críticos Grandes Criaturas"), 160, 228, false);
    c.BoxAturdible = casilla(caja, "BoxAturdible", casillas.aturdible, 32, 254, true);
    c.BoxHemorragias = casilla(caja, "BoxHemorragias", casillas.hemorragias, 160, 254, true);
    return c;
}

inline QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, QRect lugar) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAccessibleName(texto);
    b->setGeometry(lugar);
    return b;
}

// Watches one widget's events with a plain function: the OnEnter and OnKeyDown
// hooks of the line edits, lists and check boxes. The function returns true
// when it consumed the event.
class Gancho : public QObject {
public:
    using Funcion = std::function<bool(QEvent*)>;
    Gancho(QWidget* objetivo, Funcion f) : QObject(objetivo), funcion_(std::move(f)) {
        objetivo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override { return funcion_(evento); }

private:
    Funcion funcion_;
};

// Enter pressed in `w` runs `accion` and goes no further (no default button sees it).
inline void alPulsarIntro(QWidget* w, std::function<void()> accion) {
    new Gancho(w, [accion = std::move(accion)](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        if (!esIntro(static_cast<QKeyEvent*>(e)->key())) return false;
        accion();
        return true;
    });
}

// Entering the line edit selects its whole text, however the focus came.
inline void seleccionarAlEntrar(QLineEdit* campo) {
    new Gancho(campo, [campo](QEvent* e) {
        if (e->type() == QEvent::FocusIn) campo->selectAll();
        return false;
    });
}

// A window with neither default nor cancel button: Enter on a focused button
// still presses it, and Enter anywhere else presses nothing.
inline void botonSinDefecto(QPushButton* b) {
    b->setAutoDefault(false);
    b->setDefault(false);
    alPulsarIntro(b, [b] {
        if (b->isEnabled()) b->click();
    });
}

}  // namespace quelvard::ventanas
