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
#include <functional>
#include <utility>

#include "model/tablas.h"
#include "ui/campo_numerico.h"
#include "ui/texto.h"

namespace quelvard::ventanas {

inline bool esIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// Puts `w` in the middle of the screen it is on (or the primary one).
inline void centrarEnPantalla(QWidget* w) {
    QScreen* pantalla = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect zona = pantalla->availableGeometry();
    w->move(zona.center() - QPoint(w->width() / 2, w->height() / 2));
}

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
