/*
 * Shows a picture in a frameless window while the program starts. The constructor does all the
 * work up to the first painting; the timer it prepares is started from outside, and its timeout
 * closes and deletes the window. A click on the picture only hides it, so the timer is still what
 * frees it. The object must therefore be created with new.
 */
#include "ui/ventanas/splash.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "ui/recursos/recursos.h"
#include "ui/ventanas/splash_jpeg.h"

namespace quelvard {

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setAccessibleName(QStringLiteral("Quelvard Console"));
    // The splash must never be what keeps the program alive or ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::black);
    setPalette(paleta);
    setFixedSize(632, 456);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Quelvard Console"));
    Image1->setGeometry(1, 1, 633, 473);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QByteArray jpeg = recursos::leer(QStringLiteral(":/splash/splash.jpg"));
    const QImage imagen =
        decodificarJpeg(reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<std::size_t>(jpeg.size()));
    // An empty or faulty resource decodes to a null image; the label then stays empty over the
    // black background.
    if (!imagen.isNull())
        Image1->setPixmap(QPixmap::fromImage(
            imagen.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    Image1->installEventFilter(this);

    relojSplash_ = new QTimer(this);
    relojSplash_->setSingleShot(true);
    relojSplash_->setInterval(0);
    connect(relojSplash_, &QTimer::timeout, this, &TSplashForm::relojSplashTimer);

    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        // On a free area of 1920 x 1040 at the origin the centres are (959, 519) and (315, 227),
        // so the window goes to (644, 292).
        move(zona.center() - rect().center());
    }
    show();
    raise();
    // Paints at once, without waiting for the event loop to deliver a paint event.
    repaint();
}

bool TSplashForm::tieneImagen() const noexcept { return !Image1->pixmap().isNull(); }

void TSplashForm::relojSplashTimer() {
    close();
    // Deferred because this runs inside a signal of the timer, a child of this window: deleting
    // now would destroy the timer while it is still emitting.
    deleteLater();
}

void TSplashForm::Image1Click() { hide(); }

bool TSplashForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Image1 && evento->type() == QEvent::MouseButtonPress) {
        Image1Click();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace quelvard
