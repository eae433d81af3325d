#include "ui/servicios/abrir_carpeta.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <unistd.h>
#include <utility>

namespace quelvard {

namespace {

const QString xdgMime = QStringLiteral("xdg-mime");
const QString xdgOpen = QStringLiteral("xdg-open");
const QStringList preguntaCarpetas{QStringLiteral("query"), QStringLiteral("default"),
                                   QStringLiteral("inode/directory")};

// Neither program reads anything, and what xdg-open prints goes nowhere: a
// file manager it starts holds no pipe of ours, so it outlives the console.
void sinCanales(QProcess& proceso) {
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
}

// What xdg-mime answered: the desktop file's name, or empty.
QString respuesta(QProcess& consulta) {
    if (consulta.exitStatus() != QProcess::NormalExit || consulta.exitCode() != 0) return {};
    return QString::fromLocal8Bit(consulta.readAllStandardOutput()).trimmed();
}

// One opening: the question to xdg-mime, then xdg-open. It belongs to the
// application, not to whoever asked, so a window closed meanwhile does not
// kill what it started; it goes once xdg-open has ended.
class Abridor : public QObject {
public:
    Abridor(QString ruta, QObject* contexto, std::function<void(Apertura)> alTerminar, int esperaMs)
        : QObject(QCoreApplication::instance()),
          ruta_(std::move(ruta)),
          contexto_(contexto),
          alTerminar_(std::move(alTerminar)),
          esperaMs_(esperaMs) {}

    void empezar() {
        sinCanales(consulta_);
        connect(&consulta_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) terminarConsulta(QString());
        });
        connect(&consulta_, &QProcess::finished, this, [this] { terminarConsulta(respuesta(consulta_)); });
        reloj_.setSingleShot(true);
        connect(&reloj_, &QTimer::timeout, this, [this] {
            if (!preguntado_) {
                consulta_.kill();
                terminarConsulta(QString());
            } else {
                // Still running: the program it started runs under it.
                avisar(Apertura::abierta);
            }
        });
        reloj_.start(esperaMs_);
        consulta_.start(xdgMime, preguntaCarpetas);
    }

private:
    void terminarConsulta(const QString& programa) {
        if (preguntado_) return;
        preguntado_ = true;
        if (programa.isEmpty()) {
            avisar(Apertura::sinPrograma);
            return;
        }
        sinCanales(apertura_);
        apertura_.setStandardOutputFile(QProcess::nullDevice());
        // A session of its own: the terminal's Ctrl+C or hang-up for the
        // console does not reach the file manager.
        apertura_.setChildProcessModifier([] { ::setsid(); });
        connect(&apertura_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                avisar(Apertura::fallida);
                deleteLater();
            }
        });
        connect(&apertura_, &QProcess::finished, this, [this](int codigo, QProcess::ExitStatus estado) {
            avisar(estado == QProcess::NormalExit && codigo == 0 ? Apertura::abierta : Apertura::fallida);
            deleteLater();
        });
        reloj_.start(esperaMs_);
        // The path itself, not a URL: every program xdg-open may hand it to
        // takes a path, and an absolute one never reads as an option.
        apertura_.start(xdgOpen, {ruta_});
    }

    void avisar(Apertura resultado) {
        if (avisado_) return;
        avisado_ = true;
        reloj_.stop();
        if (contexto_ != nullptr && alTerminar_) alTerminar_(resultado);
        if (apertura_.state() == QProcess::NotRunning) deleteLater();
    }

    QString ruta_;
    QPointer<QObject> contexto_;
    std::function<void(Apertura)> alTerminar_;
    int esperaMs_;
    QProcess consulta_;
    QProcess apertura_;
    QTimer reloj_;
    bool preguntado_ = false;
    bool avisado_ = false;
};

}  // namespace

QString programaParaCarpetas(int esperaMs) {
    QProcess consulta;
    sinCanales(consulta);
    consulta.start(xdgMime, preguntaCarpetas);
    if (!consulta.waitForStarted(esperaMs)) return {};
    if (!consulta.waitForFinished(esperaMs)) {
        consulta.kill();
        consulta.waitForFinished();
        return {};
    }
    return respuesta(consulta);
}

void abrirCarpeta(const QString& ruta, QObject* contexto, std::function<void(Apertura)> alTerminar, int esperaMs) {
    auto* abridor = new Abridor(ruta, contexto, std::move(alTerminar), esperaMs);
    // From the event loop, never from inside this call, whatever happens first.
    QTimer::singleShot(0, abridor, [abridor] { abridor->empezar(); });
}

}  // namespace quelvard
