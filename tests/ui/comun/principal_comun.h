#pragma once
// Shared by the suites of the main window: a table provider whose cells are
// known, enemies to put into the group, and small helpers to drive the window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "model/enemigo.h"
#include "model/tablas.h"
#include "tests/comun/muestras.h"
#include "tests/ui/comun/test_ventana_comun.h"
#include "ui/base/panel_texto.h"

namespace principal_pruebas {

using namespace quelvard;
using prueba::enemigo;
using prueba::orcoDelPanel;

// Attack table of weapon `Marca` (its page index + 1). Cell of total t, armour a:
//   t < 0      hits Marca*100 + a (which table and column were read), no critical
//   0..49      hits 3
//   50..99     hits 5, critical C de corte
//   100..199   hits 12, critical A de perforación
//   200..300   hits 20, critical E de aplastamiento
template <int Marca>
void tablaAtaque(TipoTablaAtaque* tabla) {
    for (int t = totalMinimo; t <= totalMaximo; ++t)
        for (int a = 1; a <= columnasAtaque; ++a) {
            TipoResultadoAtaque& c = tabla->celdas[indiceAtaque(t, a)];
            c = {};
            if (t < 0) {
                c.puntosVida = Marca * 100 + a;
            } else if (t < 50) {
                c.puntosVida = 3;
            } else if (t < 100) {
                c.puntosVida = 5;
                c.tipoCritico = 1;
                c.gravedadCritico = 3;
            } else if (t < 200) {
                c.puntosVida = 12;
                c.tipoCritico = 3;
                c.gravedadCritico = 1;
            } else {
                c.puntosVida = 20;
                c.tipoCritico = 2;
                c.gravedadCritico = 5;
            }
        }
}

inline char* copia(const std::string& texto) {
    char* p = static_cast<char*>(std::malloc(texto.size() + 1));
    std::memcpy(p, texto.c_str(), texto.size() + 1);
    return p;
}

// Critical entry of roll r: 1 extra hit; roll 10 stuns 2 rounds, roll 20
// bleeds 3 a round, roll 99 kills at once. Its text names table, column and roll.
inline void entradaCritico(TipoContenidoCritico& e, const std::string& texto, int r) {
    e = {};
    e.texto = copia(texto);
    e.puntosVida = 1;
    e.asaltosAturdido = r == 10 ? 2 : 0;
    e.hemorragia = r == 20 ? 3 : 0;
    e.muereEn = r == 99 ? 0 : -1;
}

template <char Inicial>
void tablaCritico(TipoTablaCritico* tabla) {
    const std::string nombre = Inicial == 'S' ? "Corte" : Inicial == 'K' ? "Aplastamiento" : "Perforacion";
    for (int g = 1; g <= gravedades; ++g)
        for (int r = 1; r <= tiradasCritico; ++r)
            entradaCritico(tabla->entradas[indiceCritico(g, r)],
                           nombre + " " + static_cast<char>('A' + g - 1) + std::to_string(r), r);
}

inline void tablaCriticoGC(TipoTablaCriticoGC* tabla) {
    for (int c = 1; c <= columnasGC; ++c)
        for (int r = 1; r <= tiradasGC; ++r)
            entradaCritico(tabla->entradas[indiceCriticoGC(c, r)], "GC " + std::to_string(c) + " " + std::to_string(r),
                           r);
}

inline const ProveedorTablas& proveedorPrueba() {
    static const ProveedorTablas p = [] {
        ProveedorTablas q{};
        q.setTablaArcoCompuesto = tablaAtaque<1>;
        q.setTablaArcoCorto = tablaAtaque<2>;
        q.setTablaArcoLargo = tablaAtaque<3>;
        q.setTablaBallestaLigera = tablaAtaque<4>;
        q.setTablaBallestaPesada = tablaAtaque<5>;
        q.setTablaCayado = tablaAtaque<6>;
        q.setTablaCimitarra = tablaAtaque<7>;
        q.setTablaDaga = tablaAtaque<8>;
        q.setTablaEspadaAncha = tablaAtaque<9>;
        q.setTablaEspadaCorta = tablaAtaque<10>;
        q.setTablaEspadon = tablaAtaque<11>;
        q.setTablaEstrellaManyana = tablaAtaque<12>;
        q.setTablaGarrote = tablaAtaque<13>;  // page "Garrote"
        q.setTablaHacha = tablaAtaque<14>;
        q.setTablaHachaBatalla = tablaAtaque<15>;
        q.setTablaLanzaCorta = tablaAtaque<16>;  // page "Lanza"
        q.setTablaLanzaCaballeria = tablaAtaque<17>;
        q.setTablaMartilloGuerra = tablaAtaque<18>;
        q.setTablaMaza = tablaAtaque<19>;
        q.setCriticosCorte = tablaCritico<'S'>;
        q.setCriticosAplastamiento = tablaCritico<'K'>;
        q.setCriticosPerforacion = tablaCritico<'P'>;
        q.setCriticosGCriaturas = tablaCriticoGC;
        return q;
    }();
    return p;
}

// Every case in a fresh working folder: the windows of the start-up look up
// and create their data files there.
using Carpeta = pruebas::CarpetaDeTrabajo;

// A suite's own data and settings folders, as ctest gives every suite, so a
// suite run by hand never reads or removes the user's party, settings or
// fights. Put back as they were when the object goes.
class DatosPropios {
public:
    DatosPropios() : datos_(qgetenv("XDG_DATA_HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("datos"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    }
    ~DatosPropios() {
        qputenv("XDG_DATA_HOME", datos_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    DatosPropios(const DatosPropios&) = delete;
    DatosPropios& operator=(const DatosPropios&) = delete;
    bool valido() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
    QByteArray datos_, config_;
};

template <typename T>
T* hijo(const QObject& padre, const QString& nombre) {
    return padre.findChild<T*>(nombre);
}

inline QString panel(const QObject& w, int n) {
    auto* p = hijo<PanelTexto>(w, QStringLiteral("PanelEnemigo%1").arg(n));
    return p != nullptr ? p->toPlainText() : QStringLiteral("<sin panel>");
}

inline void teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Runs `accion` on the next modal window that opens (after `disparo` opened
// it), and records whether one opened at all. Whatever `accion` does, the
// window is closed afterwards so a failed check never leaves the test hanging.
class AlAbrirse {
public:
    explicit AlAbrirse(std::function<void(QWidget*)> accion) : accion_(std::move(accion)) {
        // Tied to `contexto_`, so the check never runs after this object is gone.
        QTimer::singleShot(0, &contexto_, [this] { revisar(); });
    }
    bool abierta() const { return abierta_; }
    bool activa() const { return activa_; }
    QString clase() const { return clase_; }

private:
    void revisar() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        abierta_ = true;
        clase_ = QString::fromLatin1(modal->metaObject()->className());
        // As on a desktop, the modal window is the active one, with its focus.
        QApplication::setActiveWindow(modal);
        activa_ = QTest::qWaitForWindowActive(modal, 2000);
        accion_(modal);
        if (QApplication::activeModalWidget() != modal) return;
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->done(QDialog::Rejected);
        else
            modal->close();
    }
    QObject contexto_;
    std::function<void(QWidget*)> accion_;
    bool abierta_ = false;
    bool activa_ = false;
    QString clase_;
};

}  // namespace principal_pruebas

// Triggers a menu item by name, checking that it exists and is enabled.
#define DISPARAR(ventana, nombre)                                                        \
    do {                                                                                 \
        QAction* accion_ = (ventana).findChild<QAction*>(QString::fromUtf8(nombre));         \
        QVERIFY2(accion_ != nullptr, nombre);                                            \
        QVERIFY2(accion_->isEnabled(), nombre);                                          \
        accion_->trigger();                                                              \
    } while (0)

#define PULSAR(ventana, nombre)                                                                 \
    do {                                                                                        \
        QAbstractButton* boton_ = (ventana).findChild<QAbstractButton*>(QString::fromUtf8(nombre)); \
        QVERIFY2(boton_ != nullptr, nombre);                                                    \
        QTest::mouseClick(boton_, Qt::LeftButton, {},                                           \
                          QPoint(qMin(6, boton_->width() / 2), boton_->height() / 2));          \
    } while (0)
