#pragma once
// The combat store of this console, as the window sees it: the folder of
// stores in the user's data folder ("combates/", diario/carpeta_diario.h)
// with a QLockFile beside each store, the journal of the fight, and the
// timer that notices a failing store and tries it again. Every failure and
// every return to saving is told through the signals below.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "diario/carpeta_diario.h"

class QTimer;

namespace quelvard {

class TInterfazPrincipal;

class GestorDiario : public QObject {
    Q_OBJECT
public:
    // `carpeta` holds the stores; it is created when missing. `vfs` names an
    // SQLite VFS (tests that make the disk fail); nullptr: the default one.
    explicit GestorDiario(QString carpeta, QObject* parent = nullptr, const char* vfs = nullptr);
    ~GestorDiario() override;

    // The data folder's "combates" (carpetaDatos(), ui/carpeta_partida.h).
    static QString carpetaPorDefecto();

    // Looks through the folder and opens this console's store (see
    // CarpetaDiario::iniciar); `mesa` reads the table as the window shows it.
    // False when no store could be opened: the console then runs without one.
    bool iniciar(EstadoConsola& c, std::function<EstadoMesa()> mesa);
    // Messages for the user since the last call (Spanish).
    QStringList avisos();

    // The unfinished fight, if any, and the question that offers it.
    const Recuperacion* pendiente() const;
    QString preguntaRecuperar() const;
    // "Sí": the pending fight goes into the console (see
    // CarpetaDiario::adoptarPendiente); then the window applies its table and
    // calls continuar.
    std::optional<Recuperacion> adoptarPendiente();
    void continuar();
    // "No": the pending fight is kept as ended.
    void descartarPendiente();
    // The other unfinished fights, named as the question names one ("el
    // combate (asalto 2, Orco, 20:10:11); el combate (…)"); empty without any.
    QString otrosSinTerminar() const;
    // After a "No": the next of them becomes the pending fight; false when none is left.
    bool ofrecerSiguiente();

    // Records one command (see DiarioCombate::anotar) and tells the journal window.
    void anotar(EntradaDiario& e);
    // The table changed without a command: saved a moment later.
    void mesaCambiada();
    // The clean end: the fight is marked ended and written to disk.
    void terminar();

    bool activo() const noexcept;
    // Recording works (false from a failed write until it works again).
    bool guardando() const noexcept;
    AlmacenCombate* almacen() noexcept;
    QString archivo() const;
    // The journal: what the store holds, then what waits in memory.
    std::vector<EntradaDiario> entradas();
    // Part of it, as DiarioCombate::entradas(desde, hasta, textos).
    std::vector<EntradaDiario> entradas(std::int64_t desde, std::int64_t hasta, bool textos);

    // What the timer does every few seconds: while saving works, whether the
    // store's background work failed; while it fails, a new try.
    void revisar();
    static constexpr int intervaloRevision = 2000;  // milliseconds
    static constexpr int combatesConservados = CarpetaDiario::combatesConservados;
    static constexpr std::int32_t instantaneasEnMemoria = CarpetaDiario::instantaneasEnMemoria;

signals:
    void anotado(const quelvard::EntradaDiario& entrada);
    // The journal changed beyond one more entry (what waited was written).
    void diarioCambiado();
    // "El combate ya no se guarda: <motivo>. Si la consola se cierra de golpe, ..."
    void dejaDeGuardar(const QString& mensaje);
    void vuelveAGuardar(const QString& mensaje);
    // No store could be made: the fight is not kept this session (the reason and what follows).
    void sinDiario(const QString& mensaje);

private:
    class CerrojosQt;
    void avisar(DiarioCombate::Aviso aviso, const QString& archivoAntes);
    EstadoMesa mesa() const;

    QString carpeta_;
    std::unique_ptr<CerrojosQt> cerrojos_;
    std::unique_ptr<CarpetaDiario> carpetaDiario_;
    EstadoConsola* consola_ = nullptr;
    std::function<EstadoMesa()> mesa_;
    QTimer* revision_ = nullptr;
    QTimer* guardadoMesa_ = nullptr;
};

// The start-up's part: gives `principal` its store in the data folder and
// asks about an unfinished fight once `splash` is gone (at once without one).
void prepararDiario(TInterfazPrincipal& principal, QObject* splash);

// The message a failed write gives, with its reason.
QString mensajeSinGuardar(const QString& motivo);

}  // namespace quelvard
