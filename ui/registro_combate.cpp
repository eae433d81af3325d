/*
 * Keeps one SQLite database per fight, so that a fight cut short can be taken up again at the next
 * start. iniciar scans the folder newest first, sets at most one unfinished fight aside as pending
 * and opens a fresh database; then either adoptarPendiente, followed by continuar, or
 * descartarPendiente settles the pending one. vincular lets the undo and redo stacks read from the
 * store, anotar writes each command, and terminar marks the end. A database is opened, renamed or
 * deleted only while its lock is held. Without a store, recording does nothing.
 */
#include "ui/registro_combate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <new>

#include "ui/carpeta_partida.h"
#include "ui/texto.h"

namespace quelvard {

namespace {

const QString prefijo = QStringLiteral("combate-");
const QString extension = QStringLiteral(".db");

std::filesystem::path ruta(const QString& archivo) { return std::filesystem::path(QFile::encodeName(archivo).toStdString()); }

// Returns the lock not yet taken: the caller must call tryLock. Destroying the object releases it,
// so leaving a loop turn early frees that file.
std::unique_ptr<QLockFile> cerrojo(const QString& archivo) {
    auto c = std::make_unique<QLockFile>(archivo + QStringLiteral(".lock"));
    // A running console holds its lock for hours: only a dead holder frees it.
    c->setStaleLockTime(0);
    return c;
}

// The database's companions that SQLite keeps beside it.
const QString companeros[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};

qint64 ahora() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

RegistroCombate::RegistroCombate(QString carpeta, QObject* parent) : QObject(parent), carpeta_(std::move(carpeta)) {}

// Members go in reverse order of declaration: the journal before the store it refers to, and each
// store before the lock that guards its file.
RegistroCombate::~RegistroCombate() = default;

QString RegistroCombate::carpetaPorDefecto() {
    return carpetaDatos() + QStringLiteral("/combates");
}

void RegistroCombate::apartar(const QString& archivo, const QString& problema) {
    QString destino = archivo + QStringLiteral(".danada");
    // The first free name wins: ".danada", then ".danada-2", ".danada-3". None of them ends in
    // ".db", so later scans of the folder pass over the file.
    for (int n = 2; QFileInfo::exists(destino); ++n) destino = archivo + QStringLiteral(".danada-%1").arg(n);
    const bool movido = QFile::rename(archivo, destino);
    // SQLite finds these files by the database's name plus the suffix, so they must take the new
    // name too.
    for (const QString& c : companeros)
        if (QFileInfo::exists(archivo + c)) QFile::rename(archivo + c, destino + c);
    avisos_ << QStringLiteral("El registro de combate \"%1\" no se puede leer (%2). %3 Se empieza un registro nuevo.")
                   .arg(QFileInfo(archivo).fileName(), problema,
                        movido ? QStringLiteral("Se ha apartado como \"%1\".").arg(QFileInfo(destino).fileName())
                               : QStringLiteral("No se ha podido apartar."));
}

bool RegistroCombate::iniciar(const EstadoConsola& c, std::int32_t seleccion) {
    QDir dir(carpeta_);
    if (!dir.mkpath(QStringLiteral("."))) {
        avisos_ << QStringLiteral("No se puede crear la carpeta del registro de combate \"%1\".").arg(carpeta_);
        return false;
    }
    // Names carry the start time, so their order is the fights' order.
    const QStringList nombres = dir.entryList({prefijo + QLatin1Char('*') + extension}, QDir::Files, QDir::Name);
    // Newest first, so the first unfinished fight with commands becomes the pending one. With
    // three unfinished files of 0, 12 and 30 commands, from newest to oldest, the first is marked
    // ended, the second is offered and the third is marked ended.
    for (auto it = nombres.crbegin(); it != nombres.crend(); ++it) {
        const QString archivo = dir.filePath(*it);
        auto c1 = cerrojo(archivo);
        if (!c1->tryLock(0)) continue;  // a running console's
        ErrorAlmacen error;
        auto a = AlmacenCombate::abrir(ruta(archivo), error, false);
        if (!a) {
            apartar(archivo, error.tipo == ErrorAlmacen::versionNueva
                                 ? QStringLiteral("es de una versión más nueva de la consola")
                                 : QStringLiteral("está dañado: %1").arg(QString::fromStdString(error.detalle)));
            c1->unlock();
            QFile::remove(archivo + QStringLiteral(".lock"));
            continue;
        }
        // Leaving here closes the store first and then frees the lock, as `a` was declared after
        // `c1`.
        if (a->terminado()) continue;
        std::optional<Recuperacion> r;
        // A fight that did not end is checked whole before it is offered
        // (a fifth of a second for 20 000 commands): a damaged file could
        // give back stacks that are not the fight's.
        if (!pendiente_ && !a->intacta()) {
            // The database is closed before its files are renamed.
            a.reset();
            apartar(archivo, QStringLiteral("está dañado: SQLite encuentra errores en él"));
            c1->unlock();
            QFile::remove(archivo + QStringLiteral(".lock"));
            continue;
        }
        if (!pendiente_) {
            // Recovery holds only the newest snapshots, as a running console
            // does; should even those not fit, the fight is kept, not offered.
            try {
                r = a->recuperar(instantaneasEnMemoria);
            } catch (const std::bad_alloc&) {
                avisos_ << QStringLiteral("No hay memoria para recuperar el combate de \"%1\"; se conserva sin abrir.")
                               .arg(QFileInfo(archivo).fileName());
                // No pending fight has been set, so an older one may still be offered.
                continue;
            }
        }
        // `r` is filled only while nothing is pending; once a fight is, the older ones come here
        // with it empty.
        if (r && r->ordenes > 0) {
            pendiente_ = std::move(r);
            archivoPendiente_ = archivo;
            almacenPendiente_ = std::move(a);
            // Moving the lock out of the loop keeps the file reserved until the user has answered.
            cerrojoPendiente_ = std::move(c1);
        } else {
            // Older unfinished fights, and fights without a command, are over.
            a->marcarTerminado();
        }
    }

    // The time has fixed width down to the millisecond, which makes name order time order. The
    // process id tells apart two consoles started in the same millisecond.
    const QString nombre = prefijo + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                           QStringLiteral("-%1").arg(QCoreApplication::applicationPid()) + extension;
    archivo_ = dir.filePath(nombre);
    // Locked before the database exists, so that another console's scan cannot take the new file
    // for an abandoned fight.
    cerrojo_ = cerrojo(archivo_);
    if (!cerrojo_->tryLock(0)) {
        avisos_ << QStringLiteral("No se puede reservar el registro de combate \"%1\".").arg(archivo_);
        return false;
    }
    ErrorAlmacen error;
    almacen_ = AlmacenCombate::abrir(ruta(archivo_), error);
    if (!almacen_) {
        avisos_ << QStringLiteral("No se puede crear el registro de combate \"%1\": %2")
                       .arg(archivo_, QString::fromStdString(error.detalle));
        return false;
    }
    respaldoDeshacer_.setAlmacen(almacen_.get());
    respaldoRehacer_.setAlmacen(almacen_.get());
    diario_ = std::make_unique<DiarioCombate>(*almacen_);
    diario_->comenzar(c, seleccion, ahora());
    // Runs last, once both the own file and the pending one are known, because podar must spare
    // them.
    podar();
    return true;
}

QString RegistroCombate::preguntaRecuperar() const {
    if (!pendiente_) return {};
    const TipoGrupo& g = pendiente_->estado.estado.enemigos;
    const QString hora = QDateTime::fromMSecsSinceEpoch(pendiente_->ultimoMomento).toString(QStringLiteral("HH:mm:ss"));
    // The last two texts go in with a single call, so a "%3" inside the description is not taken
    // for a placeholder.
    return QStringLiteral("La consola no se cerró correctamente. ¿Recuperar el combate (asalto %1, %2, %3)?")
        .arg(pendiente_->estado.estado.asalto)
        .arg(desdeWin1252(g[1].descripcion.cadena()), hora);
}

// Whatever points at the fresh store is released before the store, the store before its files are
// deleted, and the lock last. The caller must then restore the returned fight and call continuar.
std::optional<Recuperacion> RegistroCombate::adoptarPendiente() {
    if (!pendiente_) return std::nullopt;
    // The fresh database held only the start: the fight goes on in its own.
    diario_.reset();
    respaldoDeshacer_.setAlmacen(nullptr);
    respaldoRehacer_.setAlmacen(nullptr);
    almacen_.reset();
    QFile::remove(archivo_);
    for (const QString& s : companeros) QFile::remove(archivo_ + s);
    cerrojo_.reset();

    // Closed and opened again as this console's own store. The pending lock stays held throughout,
    // so no other console can step in between.
    almacenPendiente_.reset();
    ErrorAlmacen error;
    almacen_ = AlmacenCombate::abrir(ruta(archivoPendiente_), error);
    archivo_ = archivoPendiente_;
    archivoPendiente_.clear();
    cerrojo_ = std::move(cerrojoPendiente_);
    std::optional<Recuperacion> r = std::move(pendiente_);
    // A moved-from optional still counts as filled; without this reset pendiente() would go on
    // offering the fight.
    pendiente_.reset();
    if (!almacen_) {
        avisos_ << QStringLiteral("No se puede seguir el registro de combate \"%1\": %2")
                       .arg(archivo_, QString::fromStdString(error.detalle));
        // Without the store the snapshots below those in memory are out of
        // reach: the stacks start at the oldest one there is.
        if (r)
            for (PilaGuardada* p : {&r->deshacer, &r->rehacer}) p->tamanyo = static_cast<std::int32_t>(p->estados.size());
        return r;
    }
    respaldoDeshacer_.setAlmacen(almacen_.get());
    respaldoRehacer_.setAlmacen(almacen_.get());
    // comenzar is not called here: this database already has its start.
    diario_ = std::make_unique<DiarioCombate>(*almacen_);
    return r;
}

void RegistroCombate::continuar(const EstadoConsola& c, std::int32_t seleccion) {
    if (diario_) diario_->continuar(c, seleccion);
}

void RegistroCombate::vincular(EstadoConsola& c) {
    if (!almacen_) return;
    // The address is kept for anotar, so `c` must stay alive and in place while it is linked.
    vinculada_ = &c;
    c.pilaDeshacer.setRespaldo(&respaldoDeshacer_, instantaneasEnMemoria);
    c.pilaRehacer.setRespaldo(&respaldoRehacer_, instantaneasEnMemoria);
}

// Harmless with nothing pending, which is why terminar can call it unconditionally. The mark is
// written before the store closes and the lock goes.
void RegistroCombate::descartarPendiente() {
    if (almacenPendiente_) almacenPendiente_->marcarTerminado();
    almacenPendiente_.reset();
    cerrojoPendiente_.reset();
    pendiente_.reset();
}

void RegistroCombate::anotar(const EstadoConsola& c, std::int32_t seleccion, EntradaDiario& e) {
    if (!diario_) return;
    e.momento = ahora();
    if (diario_->anotar(c, seleccion, e)) {
        emit anotado(e);
    } else if (vinculada_ != nullptr) {
        // The store missed a record: memory keeps every snapshot from now on;
        // the older ones it already dropped are still read back.
        vinculada_->pilaDeshacer.setRespaldo(&respaldoDeshacer_, std::numeric_limits<std::int32_t>::max());
        vinculada_->pilaRehacer.setRespaldo(&respaldoRehacer_, std::numeric_limits<std::int32_t>::max());
        vinculada_ = nullptr;
    }
}

void RegistroCombate::terminar() {
    if (terminado_) return;
    terminado_ = true;
    // A recovery question still unanswered at the end counts as a "No".
    descartarPendiente();
    if (almacen_) almacen_->marcarTerminado();
}

void RegistroCombate::podar() {
    QDir dir(carpeta_);
    const QStringList nombres = dir.entryList({prefijo + QLatin1Char('*') + extension}, QDir::Files, QDir::Name);
    int terminados = 0;
    for (auto it = nombres.crbegin(); it != nombres.crend(); ++it) {
        const QString archivo = dir.filePath(*it);
        if (archivo == archivo_ || archivo == archivoPendiente_) continue;
        auto c1 = cerrojo(archivo);
        if (!c1->tryLock(0)) continue;
        bool terminado = false;
        {
            // This block closes the database before the file may be deleted below.
            ErrorAlmacen error;
            auto a = AlmacenCombate::abrir(ruta(archivo), error, false);
            terminado = a && a->terminado();
        }
        // Only ended fights are counted, newest first: of 25, the first 20 stay and the other 5
        // are deleted. One that cannot be opened counts as not ended and is left alone.
        if (!terminado || ++terminados <= combatesConservados) continue;
        QFile::remove(archivo);
        for (const QString& s : companeros) QFile::remove(archivo + s);
        c1->unlock();
    }
}

}  // namespace quelvard
