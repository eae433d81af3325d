/*
 * Sets up the console's windows in a temporary folder, plays a scripted fight in them and turns
 * the windows into annotated pictures. A Mesa comes first: its constructor moves the process into
 * the folder and its destructor moves it back, so the current folder is state shared with the rest
 * of the program. The attack methods then fill in controls and call the main window's handlers.
 * conMarco draws a window, and sitioDe gives a control's rectangle in that same picture, ready for
 * marcar or recorte. A failed setup step or a control that is not found ends the process with
 * status 1.
 */
#include "mesa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cstdlib>

#include "files/archivo_grupo.h"
#include "model/enemigo.h"
#include "model/importacion_tablas.h"
#include "ui/base/campo_numerico.h"
#include "ui/principal/interfaz.h"
#include "ui/base/libro_paginas.h"
#include "ui/servicios/gestor_diario.h"

namespace capturas {

using namespace quelvard;

namespace {

// Weapon codes of the sample group (the names the panels show).
constexpr std::uint8_t sinArma = 0, espadaCorta = 3, arcoCorto = 9, daga = 14, garrote = 5, cimitarra = 18;

TipoEnemigo enemigo(const char* descripcion, std::int32_t pv, std::uint8_t arma, std::int32_t bo, std::int32_t bd,
                    std::int32_t ta, bool escudo) {
    TipoEnemigo e{};
    e.descripcion.asignar(descripcion);
    e.pv = e.pvMax = pv;
    e.armaPrinc = e.armaActual = arma;
    e.armaSec = daga;
    e.bo = e.boPrinc = bo;
    // The second weapon attacks with 20 less: the captain's 85 becomes 65.
    e.boSec = bo - 20;
    e.bd = e.bdAtaque = bd;
    e.bdFija = escudo ? 10 : 0;
    e.ta = ta;
    e.escudo = escudo ? 1 : 0;
    e.muereEn = -1;
    e.vivo = 1;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
    return e;
}

// An empty slot is told by its marcaVacio description; vivo and the points stay at the zero that
// value-initialisation gives.
TipoEnemigo vacio() {
    TipoEnemigo e{};
    e.descripcion.asignar(marcaVacio);
    e.ta = 1;
    e.muereEn = -1;
    return e;
}

// Six enemies of a night ambush; the last two slots are empty. Descriptions
// are Windows-1252, as the record keeps them.
TipoGrupo grupoDeMuestra() {
    TipoGrupo g{};
    g[1] = enemigo("Capit\xe1n orco Nivel 6", 78, cimitarra, 85, 35, 13, true);
    g[2] = enemigo("Orco Nivel 3", 45, espadaCorta, 55, 25, 9, true);
    g[3] = enemigo("Orco Nivel 3", 45, espadaCorta, 55, 25, 9, true);
    g[4] = enemigo("Orco arquero Nivel 3", 40, arcoCorto, 50, 15, 5, false);
    g[5] = enemigo("Huargo Nivel 4", 60, sinArma, 60, 30, 3, false);
    g[6] = enemigo("Troll Nivel 9", 150, garrote, 90, 20, 11, false);
    // enemigo() gives everyone a dagger as second weapon, so the troll's is replaced afterwards;
    // its boSec stays at 90 - 20 = 70.
    g[6].armaSec = garrote;
    for (int n = 7; n <= numRanuras; ++n) g[n] = vacio();
    return g;
}

void copiar(const QString& desde, const QString& hacia) {
    // QFile::copy refuses to overwrite, so an existing target has to go first.
    QFile::remove(hacia);
    if (!QFile::copy(desde, hacia)) {
        qCritical("No se puede copiar %s", qPrintable(desde));
        std::exit(1);
    }
    // The copy takes over the source's permissions; from a read-only data folder it could not be
    // rewritten without this bit.
    QFile::setPermissions(hacia, QFile::permissions(hacia) | QFileDevice::WriteOwner);
}

// The search needs both the object name and the type T, so a control of that name but another
// class also counts as missing. The window keeps ownership of the result.
template <typename T>
T* hijo(QWidget& w, const char* nombre) {
    T* c = w.findChild<T*>(QLatin1String(nombre));
    if (c == nullptr) {
        qCritical("Falta el control %s", nombre);
        std::exit(1);
    }
    return c;
}

}  // namespace

Mesa::Mesa(const QString& datos, bool conGrupo, const std::function<void()>& antes) : anterior_(QDir::currentPath()) {
    if (!carpeta_.isValid() || !QDir::setCurrent(carpeta_.path())) {
        qCritical("No se puede crear la carpeta de trabajo");
        std::exit(1);
    }
    for (const char* archivo : {"pstandar.ini", "Patrones.qvl"})
        copiar(datos + QLatin1Char('/') + QLatin1String(archivo), carpeta_.filePath(QLatin1String(archivo)));
    // A true result means failure here. The file must be written before the end of the
    // constructor, where abrirGrupo reads it back.
    if (escribirArchivoGrupo(QFile::encodeName(archivoGrupo()).toStdString(), grupoDeMuestra())) {
        qCritical("No se puede escribir el grupo de muestra");
        std::exit(1);
    }
    if (antes) antes();
    principal_ = std::make_unique<TInterfazPrincipal>(proveedorReal());
    ventanas_ = crearOtrasVentanas(*principal_);
    principal_->show();
    if (conGrupo) principal_->abrirGrupo(archivoGrupo());
    procesar();
}

Mesa::~Mesa() {
    // The window goes while its working folder is still current. Only then is the old folder
    // restored, and carpeta_, destroyed after this body, removes the directory.
    principal_.reset();
    QDir::setCurrent(anterior_);
}

QString Mesa::archivoGrupo() const { return carpeta_.filePath(QStringLiteral("emboscada.pnj")); }

// Created on the first call and handed to the main window then; later calls return the same
// object.
GestorDiario& Mesa::gestorDiario() {
    if (gestorDiario_ == nullptr) {
        gestorDiario_ = new GestorDiario(carpeta_.filePath(QStringLiteral("combates")), principal_.get());
        principal_->setGestorDiario(gestorDiario_);
    }
    return *gestorDiario_;
}

void Mesa::procesar() {
    // Handling one event can post others, such as a repaint after a layout, so one pass may not be
    // enough.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The result field takes the total, not the die: 93 + 75 = 168. Enemy, weapon and total must be in
// place before the handler runs, since it is called directly.
void Mesa::atacar() {
    TInterfazPrincipal& w = *principal_;
    hijo<QAbstractButton>(w, "BotonEnemigo2")->click();
    hijo<LibroPaginas>(w, "LibroArmas")->setCurrentIndex(8);  // "Espada Ancha"
    // A roll of 93 and the attacker's BO 75: against BD 25 and TA 9, 17 hits and a B critical.
    hijo<CampoNumerico>(w, "EditResultado")->setValor(168);
    w.BotonAtacarClick();
    procesar();
}

// Makes the attack itself, so calling atacar first would play it twice.
void Mesa::atacarYTirarCritico() {
    atacar();
    TInterfazPrincipal& w = *principal_;
    hijo<CampoNumerico>(w, "EditCritico")->setValor(64);
    w.BotonCriticoClick();
    procesar();
}

// Continues a fight already begun and chooses no weapon page of its own. It ends with enemy 2
// selected again.
void Mesa::jugarOtroAsalto() {
    TInterfazPrincipal& w = *principal_;
    w.BotonEndAsaltoClick();
    hijo<QAbstractButton>(w, "BotonEnemigo1")->click();
    hijo<CampoNumerico>(w, "EditResultado")->setValor(150);
    w.BotonAtacarClick();
    w.BotonEndAsaltoClick();
    hijo<QAbstractButton>(w, "BotonEnemigo2")->click();
    procesar();
}

// A window of 400 x 300 gives a picture of 402 x 328: one pixel of frame on each side and 26 of
// title bar.
QImage conMarco(QWidget& ventana) {
    Mesa::procesar();
    const QImage contenido = ventana.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int ancho = contenido.width() + 2 * bordeMarco;
    const int alto = contenido.height() + altoTitulo + 2 * bordeMarco;
    QImage imagen(ancho, alto, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    // The corners are cut without antialiasing: partly transparent pixels are
    // blended by code that Qt picks by the processor's instruction set, and
    // round one way on one machine and the other way on the next, so the same
    // build would not make the same picture everywhere.
    QPainterPath forma;
    // The lower curves would start at alto + 8 - 7, one pixel below the picture, so the bottom
    // corners stay square.
    forma.addRoundedRect(QRectF(0, 0, ancho, alto + 8), 7, 7);  // rounded at the top only
    p.setClipPath(forma);
    // Grey covers everything first; the bar and the contents then leave one pixel of it showing as
    // the frame.
    p.fillRect(imagen.rect(), QColor(0x80, 0x80, 0x80));
    QLinearGradient barra(0, 0, 0, altoTitulo);
    barra.setColorAt(0, QColor(0xf2, 0xf2, 0xf2));
    barra.setColorAt(1, QColor(0xd9, 0xd9, 0xd9));
    p.fillRect(QRect(bordeMarco, bordeMarco, ancho - 2 * bordeMarco, altoTitulo), barra);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(12);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(QColor(0x30, 0x30, 0x30));
    const QRect zonaTitulo(bordeMarco + 8, bordeMarco, ancho - 2 * bordeMarco - 16, altoTitulo);
    p.drawText(zonaTitulo, Qt::AlignCenter,
               p.fontMetrics().elidedText(ventana.windowTitle(), Qt::ElideRight, zonaTitulo.width()));
    p.setClipping(false);
    p.drawImage(bordeMarco, bordeMarco + altoTitulo, contenido);
    return imagen;
}

QImage recorte(const QImage& imagen, const QRect& zona, int margen, const QList<Marca>& marcas) {
    const QRect z = zona.intersected(imagen.rect());
    // With a margin of 10 and a zone starting at x = 100 the shift is 10 + 1 - 100 = -89, so a
    // mark at 120 lands at 31.
    const QPoint desplazamiento(margen + bordeMarco - z.left(), margen + bordeMarco - z.top());
    QImage r(z.width() + 2 * (margen + bordeMarco), z.height() + 2 * (margen + bordeMarco), QImage::Format_ARGB32);
    r.fill(Qt::transparent);
    QPainter p(&r);
    const QColor gris(0x80, 0x80, 0x80);
    p.fillRect(QRect(margen, margen, z.width() + 2 * bordeMarco, z.height() + 2 * bordeMarco), gris);
    p.drawImage(margen + bordeMarco, margen + bordeMarco, imagen.copy(z));
    p.end();
    // The shift is applied to a copy, so the caller's marks keep the coordinates of the whole
    // picture.
    QList<Marca> movidas = marcas;
    for (Marca& m : movidas) m.sitio.translate(desplazamiento);
    return marcar(r, movidas);
}

QRect sitioDe(QWidget& ventana, const QString& control) {
    QWidget* c = ventana.findChild<QWidget*>(control);
    if (c == nullptr) {
        qCritical("Falta el control %s", qPrintable(control));
        std::exit(1);
    }
    // A control at (30, 40) in the window is at (31, 67) in the picture. Take it with the same
    // layout the picture was made with.
    return QRect(c->mapTo(&ventana, QPoint(0, 0)) + QPoint(bordeMarco, bordeMarco + altoTitulo), c->size());
}

QImage marcar(QImage imagen, const QList<Marca>& marcas) {
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(11);
    letra.setBold(true);
    p.setFont(letra);
    constexpr int alto = 18;
    constexpr int aparte = 2;  // between a badge and the control it stands beside
    for (const Marca& m : marcas) {
        // Never narrower than it is high, so a single digit gets a circle; a text 20 pixels wide
        // gets a badge of 28.
        const int ancho = qMax(alto, p.fontMetrics().horizontalAdvance(m.texto) + 8);
        const QRect& c = m.sitio;
        const int medioY = c.center().y() - alto / 2;
        QPoint e;
        switch (m.lado) {
            case Lado::esquina: e = QPoint(c.left() - ancho / 3, c.top() - alto / 3); break;
            case Lado::izquierda: e = QPoint(c.left() - ancho - aparte, medioY); break;
            // QRect::right() is the last pixel inside, hence the + 1: a control at x = 10, 50
            // wide, has right() 59 and its badge starts at 62. bottom() works the same way.
            case Lado::derecha: e = QPoint(c.right() + 1 + aparte, medioY); break;
            case Lado::arriba: e = QPoint(c.center().x() - ancho / 2, c.top() - alto - aparte); break;
            case Lado::abajo: e = QPoint(c.center().x() - ancho / 2, c.bottom() + 1 + aparte); break;
            case Lado::dentroArriba: e = QPoint(c.right() - ancho - 6, c.top()); break;
            case Lado::dentroDerecha: e = QPoint(c.right() - ancho - 4, medioY); break;
            case Lado::dentroAbajo: e = QPoint(c.right() - ancho - 6, c.bottom() - alto - 6); break;
        }
        // Badges that would stick out are pushed back inside: 18 wide in a picture of 200, x is at
        // most 182. The picture must be at least as large as the badge, since qBound needs its
        // minimum not to exceed its maximum.
        e.setX(qBound(0, e.x(), imagen.width() - ancho));
        e.setY(qBound(0, e.y(), imagen.height() - alto));
        const QRectF globo(e, QSizeF(ancho, alto));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(0xb0, 0x1c, 0x1c));
        p.drawRoundedRect(globo, alto / 2.0, alto / 2.0);
        p.setPen(Qt::white);
        p.drawText(globo, Qt::AlignCenter, m.texto);
    }
    return imagen;
}

}  // namespace capturas
