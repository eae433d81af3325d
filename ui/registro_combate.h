#pragma once
// The combat store of this console: the database in the user's data folder
// ("combates/"), the lock that keeps it this console's while it runs, the
// fight another console left unfinished, and the clean end.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "diario/diario.h"

namespace quelvard {

class TInterfazPrincipal;

class RegistroCombate : public QObject {
    Q_OBJECT
public:
    // `carpeta` holds the databases; it is created when missing.
    explicit RegistroCombate(QString carpeta, QObject* parent = nullptr);
    ~RegistroCombate() override;

    // The data folder's "combates" (carpetaDatos(), ui/carpeta_partida.h).
    static QString carpetaPorDefecto();

    // Looks through the folder: the newest fight that did not end cleanly and
    // that no running console holds becomes the pending one (kept locked);
    // older unfinished ones count as ended; a damaged database or one of a
    // newer version is renamed aside, with a message in avisos(). Then opens a
    // fresh database of this console's and records `c` as its start. False
    // when no database could be opened: the console then runs without one.
    bool iniciar(const EstadoConsola& c, std::int32_t seleccion);
    // Messages for the user about databases renamed aside (Spanish).
    QStringList avisos() const { return avisos_; }

    // The unfinished fight, if any, and the question that offers it.
    const Recuperacion* pendiente() const noexcept { return pendiente_ ? &*pendiente_ : nullptr; }
    QString preguntaRecuperar() const;
    // "Sí": the pending fight's database becomes this console's (the fresh
    // one is removed); returns the fight to restore, then call continuar.
    std::optional<Recuperacion> adoptarPendiente();
    // The console now holds the restored fight: the next entry compares with it.
    void continuar(const EstadoConsola& c, std::int32_t seleccion);
    // From now on the console's undo stacks keep only their newest snapshots
    // in memory and read older ones back from the store.
    void vincular(EstadoConsola& c);
    static constexpr std::int32_t instantaneasEnMemoria = 64;
    // "No": the pending fight is kept as ended.
    void descartarPendiente();

    // Records one command (see DiarioCombate::anotar) and tells the journal window.
    void anotar(const EstadoConsola& c, std::int32_t seleccion, EntradaDiario& e);
    // The clean end: the fight is marked ended and written to disk.
    void terminar();

    bool activo() const noexcept { return almacen_ != nullptr; }
    AlmacenCombate* almacen() noexcept { return almacen_.get(); }
    QString archivo() const { return archivo_; }
    // Ended fights kept for the journal; older ones are removed.
    static constexpr int combatesConservados = 20;

signals:
    void anotado(const quelvard::EntradaDiario& entrada);

private:
    void apartar(const QString& archivo, const QString& problema);
    void podar();

    QString carpeta_;
    QString archivo_;
    std::unique_ptr<QLockFile> cerrojo_;
    std::unique_ptr<AlmacenCombate> almacen_;
    std::unique_ptr<DiarioCombate> diario_;
    RespaldoAlmacen respaldoDeshacer_{nullptr, 0};
    RespaldoAlmacen respaldoRehacer_{nullptr, 1};
    EstadoConsola* vinculada_ = nullptr;

    QString archivoPendiente_;
    std::unique_ptr<QLockFile> cerrojoPendiente_;
    std::unique_ptr<AlmacenCombate> almacenPendiente_;
    std::optional<Recuperacion> pendiente_;

    QStringList avisos_;
    bool terminado_ = false;
};

// The start-up's part: gives `principal` its store in the data folder and
// asks about an unfinished fight once `splash` is gone (at once without one).
void prepararRegistro(TInterfazPrincipal& principal, QObject* splash);

}  // namespace quelvard
