/*
 * Passes each command, table change and timer tick of the window to the journal that CarpetaDiario
 * currently holds, and turns the outcome into signals. iniciar comes first, because it supplies
 * the console and the table reader; until then anotar, mesaCambiada's delayed save and revisar
 * write nothing. A recovered fight goes through adoptarPendiente and then continuar, and terminar
 * closes the session. The journal is asked for again at each call instead of being kept, since a
 * retry may end in another file; the file name read before a write lets avisar notice that.
 */
#include "ui/servicios/gestor_diario.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include "diario/cambios.h"
#include "ui/servicios/carpeta_partida.h"
#include "ui/base/texto.h"

namespace quelvard {

namespace {


// Adapts QLockFile to the lock interface the store folder uses. Destroying the object releases the
// lock, so whoever owns the pointer holds the lock.
class CerrojoQt : public Cerrojo {
public:
    explicit CerrojoQt(const QString& archivo) : cerrojo(archivo) {}
    // Its file still there and naming this console.
    bool sigue() const override {
        // getLockInfo reads the lock file from disk, so a file deleted or taken over by another
        // process is noticed even though this object still believes it holds the lock.
        qint64 pid = 0;
        QString maquina, programa;
        return cerrojo.getLockInfo(&pid, &maquina, &programa) && pid == QCoreApplication::applicationPid();
    }
    // Public so that CerrojosQt can set its stale time and try it before handing it over.
    QLockFile cerrojo;
};

// Milliseconds since the epoch, the unit of the journal's moments; nombreCombate turns them back
// into a clock time.
qint64 ahora() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

// The lock beside each store: "<store>.lock", held by a running console for
// hours, so only a dead holder frees it.
class GestorDiario::CerrojosQt : public Cerrojos {
public:
    std::unique_ptr<Cerrojo> tomar(const std::filesystem::path& archivo) override {
        auto c = std::make_unique<CerrojoQt>(textoRuta(archivo) +
                                             QStringLiteral(".lock"));
        // Qt's default of 30 seconds would let a second console treat a longer-held lock as stale.
        // Zero turns the age test off. The side that asks applies the time, so it is set before
        // tryLock.
        c->cerrojo.setStaleLockTime(0);
        // Tries without waiting; a lock held elsewhere and a lock file that cannot be created both
        // give nullptr.
        if (!c->cerrojo.tryLock(0)) return nullptr;
        return c;
    }
};

// `motivo` lands before a full stop, so it carries none: "disco lleno" gives "El combate ya no se
// guarda: disco lleno. Si la consola...".
QString mensajeSinGuardar(const QString& motivo) {
    return QStringLiteral("El combate ya no se guarda: %1. Si la consola se cierra de golpe, se perderá lo que haga "
                          "desde ahora.")
        .arg(motivo);
}

// The lock maker is built before the folder that uses it, an order set by the member declarations.
// No timer runs yet: iniciar or continuar starts the check, mesaCambiada the delayed save.
GestorDiario::GestorDiario(QString carpeta, QObject* parent, const char* vfs)
    : QObject(parent), carpeta_(std::move(carpeta)), cerrojos_(std::make_unique<CerrojosQt>()) {
    OpcionesAlmacen opciones;
    opciones.vfs = vfs;
    carpetaDiario_ = std::make_unique<CarpetaDiario>(rutaArchivo(carpeta_), *cerrojos_, opciones);
    revision_ = new QTimer(this);
    revision_->setObjectName(QStringLiteral("RevisionDiario"));
    revision_->setInterval(intervaloRevision);
    connect(revision_, &QTimer::timeout, this, &GestorDiario::revisar);
    // Typing a roll changes the table at every key: it is saved once the keys stop.
    guardadoMesa_ = new QTimer(this);
    // Each start() begins the countdown again: keys at 0, 100 and 200 ms give one save, at 500 ms.
    guardadoMesa_->setSingleShot(true);
    guardadoMesa_->setInterval(300);
    connect(guardadoMesa_, &QTimer::timeout, this, [this] {
        // Asked for when the timer fires, as the journal may have changed since the key was
        // pressed.
        DiarioCombate* d = carpetaDiario_->diario();
        if (d == nullptr || consola_ == nullptr) return;
        const QString antes = archivo();
        avisar(d->guardarMesa(*consola_, mesa()), antes);
    });
}

// The folder goes first: its stores close before their locks are let go.
GestorDiario::~GestorDiario() { carpetaDiario_.reset(); }

QString GestorDiario::carpetaPorDefecto() { return carpetaDatos() + QStringLiteral("/combates"); }

// Before iniciar the reader is empty, and calling an empty std::function throws; a default table
// is used instead.
EstadoMesa GestorDiario::mesa() const { return mesa_ ? mesa_() : EstadoMesa{}; }

// `c` is kept as a pointer, so the console must outlive this object or at least its last use here.
bool GestorDiario::iniciar(EstadoConsola& c, std::function<EstadoMesa()> mesa) {
    consola_ = &c;
    mesa_ = std::move(mesa);
    // `this->` is needed: the parameter of the same name hides the method and has already been
    // moved from.
    const bool abierto = carpetaDiario_->iniciar(c, this->mesa(), ahora());
    if (abierto) revision_->start();
    // Without a store the fight is not kept, all session long: the message
    // that says why comes with the others, the sign stays.
    if (!abierto) {
        // The reason is found by its Spanish wording, so this text must match the message
        // CarpetaDiario writes. The last match wins; without one, the general sentence below is
        // used.
        QString motivo;
        for (const std::string& a : carpetaDiario_->avisosPendientes())
            if (a.find("El combate no se guarda") != std::string::npos) motivo = QString::fromStdString(a);
        emit sinDiario(motivo.isEmpty() ? QStringLiteral("El combate no se guarda: si la consola se cierra de golpe, se perderá.")
                                        : motivo);
    }
    DiarioCombate* d = carpetaDiario_->diario();
    // A store that takes not even the start is told as any failed write is.
    if (d != nullptr && !d->guardando())
        QTimer::singleShot(0, this, [this, d] {
            // Runs from the event loop, after iniciar has returned. The pointer is compared before
            // it is used, because that journal may be gone by then.
            if (carpetaDiario_->diario() == d && !d->guardando())
                emit dejaDeGuardar(mensajeSinGuardar(QString::fromStdString(d->motivo())));
        });
    // True means a store was opened, even if its first write failed; that failure arrives through
    // dejaDeGuardar.
    return abierto;
}

QStringList GestorDiario::avisos() {
    QStringList r;
    for (const std::string& a : carpetaDiario_->tomarAvisos()) r << QString::fromStdString(a);
    return r;
}

const Recuperacion* GestorDiario::pendiente() const { return carpetaDiario_->pendiente(); }

namespace {
// "asalto 3, Goblin, 21:03:05": a fight as the question names it.
QString nombreCombate(const TipoEstado& e, std::int64_t ultimoMomento) {
    const TipoGrupo& g = e.enemigos;
    const QString hora = QDateTime::fromMSecsSinceEpoch(ultimoMomento).toString(QStringLiteral("HH:mm:ss"));
    // A fight with no enemy on screen is offered too (attacks on player characters).
    const int n = primerEnemigo(g);
    // Zero from primerEnemigo means there is no enemy. Descriptions are held as Windows-1252 bytes
    // and need converting for Qt.
    const QString enemigo = n != 0 ? desdeWin1252(g[n].descripcion.cadena()) : QStringLiteral("sin enemigos");
    // Name and time go in with one arg call, so an enemy whose name contains "%3" keeps it instead
    // of having the time put there.
    return QStringLiteral("asalto %1, %2, %3").arg(e.asalto).arg(enemigo, hora);
}
}  // namespace

QString GestorDiario::preguntaRecuperar() const {
    const Recuperacion* r = pendiente();
    if (r == nullptr) return {};
    return QStringLiteral("La consola no se cerró correctamente. ¿Recuperar el combate (%1)?")
        .arg(nombreCombate(r->estado.estado, r->ultimoMomento));
}

QString GestorDiario::otrosSinTerminar() const {
    QStringList nombres;
    for (const CarpetaDiario::OtroSinTerminar& o : carpetaDiario_->otrosSinTerminar())
        nombres << QStringLiteral("el combate (%1)").arg(nombreCombate(o.estado, o.ultimoMomento));
    return nombres.join(QStringLiteral("; "));
}

bool GestorDiario::ofrecerSiguiente() { return carpetaDiario_->ofrecerSiguiente(); }

std::optional<Recuperacion> GestorDiario::adoptarPendiente() {
    if (consola_ == nullptr) return std::nullopt;
    return carpetaDiario_->adoptarPendiente(*consola_);
}

// Reads the table through mesa(), so the window must have applied the recovered one first, or the
// old table would be written.
void GestorDiario::continuar() {
    if (DiarioCombate* d = carpetaDiario_->diario(); d != nullptr && consola_ != nullptr) d->continuar(*consola_, mesa());
    // The check is not running if iniciar opened no store; it starts here once there is one.
    if (activo() && !revision_->isActive()) revision_->start();
}

void GestorDiario::descartarPendiente() { carpetaDiario_->descartarPendiente(); }

// Fills in the entry's moment, hence the non-const reference. Without a journal the entry is
// dropped and anotado is not emitted.
void GestorDiario::anotar(EntradaDiario& e) {
    DiarioCombate* d = carpetaDiario_->diario();
    if (d == nullptr || consola_ == nullptr) return;
    e.momento = ahora();
    const QString antes = archivo();
    // The record holds the table as it is now.
    guardadoMesa_->stop();
    const DiarioCombate::Aviso aviso = d->anotar(*consola_, mesa(), e);
    // Sent even when the write failed, since entradas() also lists what waits in memory.
    emit anotado(e);
    avisar(aviso, antes);
}

void GestorDiario::mesaCambiada() {
    if (activo()) guardadoMesa_->start();
}

void GestorDiario::revisar() {
    DiarioCombate* d = carpetaDiario_->diario();
    if (d == nullptr || consola_ == nullptr) return;
    const QString antes = archivo();
    avisar(d->guardando() ? d->revisar(*consola_) : d->reintentar(*consola_, mesa(), ahora()), antes);
}

// `archivoAntes` must be read before the call that gave `aviso`. The same name now means the old
// journal caught up; another means a new one was started, and the message names it.
void GestorDiario::avisar(DiarioCombate::Aviso aviso, const QString& archivoAntes) {
    DiarioCombate* d = carpetaDiario_->diario();
    if (d == nullptr) return;
    switch (aviso) {
        case DiarioCombate::Aviso::ninguno: return;
        case DiarioCombate::Aviso::dejaDeGuardar:
            emit dejaDeGuardar(mensajeSinGuardar(QString::fromStdString(d->motivo())));
            return;
        case DiarioCombate::Aviso::vuelveAGuardar:
            // Goes out before the message, so directly connected views have been told to reread by
            // then.
            emit diarioCambiado();
            emit vuelveAGuardar(archivo() == archivoAntes
                                    ? QStringLiteral("El combate vuelve a guardarse; el diario tiene lo hecho mientras "
                                                     "no se guardaba.")
                                    : QStringLiteral("El combate vuelve a guardarse, en un diario nuevo (\"%1\").")
                                          .arg(QFile::decodeName(QByteArray::fromStdString(
                                              carpetaDiario_->archivo().filename().string()))));
            return;
    }
}

// Both timers stop first, so neither can write to or retry a journal that has ended.
void GestorDiario::terminar() {
    guardadoMesa_->stop();
    revision_->stop();
    carpetaDiario_->terminar();
}

// A journal whose writes are failing still counts as active; guardando() also asks that they work.
bool GestorDiario::activo() const noexcept { return carpetaDiario_->diario() != nullptr; }

bool GestorDiario::guardando() const noexcept {
    const DiarioCombate* d = carpetaDiario_->diario();
    return d != nullptr && d->guardando();
}

// Borrowed from the journal: ask again rather than keep it, since a retry can move to another
// store.
AlmacenCombate* GestorDiario::almacen() noexcept {
    DiarioCombate* d = carpetaDiario_->diario();
    return d != nullptr ? d->almacen() : nullptr;
}

QString GestorDiario::archivo() const {
    return textoRuta(carpetaDiario_->archivo());
}

std::vector<EntradaDiario> GestorDiario::entradas(std::int64_t desde, std::int64_t hasta, bool textos) {
    DiarioCombate* d = carpetaDiario_->diario();
    return d != nullptr ? d->entradas(desde, hasta, textos) : std::vector<EntradaDiario>();
}

std::vector<EntradaDiario> GestorDiario::entradas() {
    DiarioCombate* d = carpetaDiario_->diario();
    return d != nullptr ? d->entradas() : std::vector<EntradaDiario>();
}

}  // namespace quelvard
