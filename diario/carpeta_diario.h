#pragma once
// The folder of combat stores ("combates/" in the user's data folder) and
// what the console does with it: the fight another console left unfinished,
// the stores it cannot read (set aside as ".danada", with a message), the
// ended fights it keeps, and this console's own store. A lock beside each
// store keeps it its console's while that console runs; how a lock is held is
// the window's business, behind the small interface below.
#include <cstdint>
#include <filesystem>
#include <future>
#include <thread>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "diario/diario.h"
#include "model/texto.h"

namespace quelvard {

// Held while it lives.
class Cerrojo {
public:
    virtual ~Cerrojo() = default;
    // Still held: its file is there and names this console.
    virtual bool sigue() const { return true; }
};

class Cerrojos {
public:
    // The lock of the store `archivo` for this console; nullptr when a running
    // console holds it. A lock whose holder died is taken.
    virtual std::unique_ptr<Cerrojo> tomar(const std::filesystem::path& archivo) = 0;

protected:
    ~Cerrojos() = default;
};

class CarpetaDiario : public ProveedorAlmacen {
public:
    // Ended fights kept for their journals; older ones are removed, and so are
    // the stores set aside before the oldest of them.
    static constexpr int combatesConservados = 20;
    // Snapshots each undo stack keeps in memory; older ones stay in the store.
    static constexpr std::int32_t instantaneasEnMemoria = 64;

    // `carpeta` holds the stores; it is created when missing. `cerrojos`
    // outlives this object; so does the console given to iniciar, unless its
    // stacks are no longer used (they read older snapshots from the store).
    CarpetaDiario(std::filesystem::path carpeta, Cerrojos& cerrojos, OpcionesAlmacen opciones = {});
    ~CarpetaDiario();
    CarpetaDiario(const CarpetaDiario&) = delete;
    CarpetaDiario& operator=(const CarpetaDiario&) = delete;

    // Looks through the folder, newest store first:
    //   - a running console's (its lock held) is left alone;
    //   - a newer version's is left alone, with a message;
    //   - one that cannot be read, or whose fight cannot be brought back whole,
    //     is set aside as ".danada", with a message;
    //   - the newest unfinished fight in which something happened becomes the
    //     pending one (kept locked); older unfinished ones count as ended, and
    //     one in which nothing happened is removed;
    //   - ended fights past the kept ones are removed.
    // Then opens a fresh store of this console, records `c` as its start and
    // links `c`'s stacks to it. False when no store could be opened: the
    // console then runs without one (the reason is among the messages).
    bool iniciar(EstadoConsola& c, const EstadoMesa& mesa, std::int64_t momento);
    // Messages for the game master since the last call (Spanish, UTF-8).
    std::vector<TextoUtf8> tomarAvisos();
    // Those of them said so far, left for tomarAvisos (the check of an
    // unfinished fight may still be adding its own).
    std::vector<TextoUtf8> avisosPendientes() const;

    // The unfinished fight, if any.
    // (Both wait for the check of the unfinished fights that iniciar started.)
    const Recuperacion* pendiente() const {
        esperar();
        return pendiente_ ? &*pendiente_ : nullptr;
    }
    // The other unfinished fights no running console holds, newest first:
    // kept as ended, named with the one offered, and offered in turn.
    struct OtroSinTerminar {
        std::filesystem::path archivo;
        TipoEstado estado;            // after its last command
        std::int64_t ultimoMomento;   // of its last entry
    };
    const std::vector<OtroSinTerminar>& otrosSinTerminar() const {
        esperar();
        return otros_;
    }
    // After a "No": the next of them becomes the pending fight (unfinished
    // again until it is answered). False when none is left to offer.
    bool ofrecerSiguiente();
    // "Sí": the pending fight's store becomes this console's (the fresh one
    // goes) and the fight is put into `c` (group, round, counts, stacks).
    // Returns it, for the table the window shows; then call continuar.
    std::optional<Recuperacion> adoptarPendiente(EstadoConsola& c);
    // "No": the pending fight is kept as ended.
    void descartarPendiente();
    // The clean end: the fight is marked ended and written to the disk.
    void terminar();

    DiarioCombate* diario() noexcept { return diario_.get(); }
    const DiarioCombate* diario() const noexcept { return diario_.get(); }
    const std::filesystem::path& archivo() const noexcept { return archivo_; }

    // ProveedorAlmacen: the store that replaces a failing one.
    std::unique_ptr<AlmacenCombate> almacenNuevo(ErrorAlmacen& error) override;
    void descartar(std::unique_ptr<AlmacenCombate> nuevo) override;
    void retirar(std::unique_ptr<AlmacenCombate> viejo) override;
    ErrorAlmacen almacenPerdido() override;

private:
    std::filesystem::path nombreNuevo(std::int64_t momento) const;
    // `orden`: the store's place in the folder, so messages come in its order whatever thread says them.
    static constexpr std::size_t despues = static_cast<std::size_t>(-1);
    void apartar(const std::filesystem::path& archivo, const std::string& problema, std::size_t orden = despues);
    // Opens, checks and recovers an unfinished fight to offer it; false, with
    // the store set aside or removed as its state asks, when it cannot be.
    // `antes` runs on the store once it is found sound.
    // Takes `cerrojo` only when it succeeds.
    bool tomarPendiente(const std::filesystem::path& archivo, std::unique_ptr<Cerrojo>& cerrojo,
                        void (*antes)(AlmacenCombate&), std::size_t orden = despues);
    void avisar(std::string aviso, std::size_t orden = despues);
    // Waits for the check of the unfinished fights, and lets go of the locks it did not keep.
    void esperar() const;
    struct Candidato {
        std::filesystem::path archivo;
        std::unique_ptr<Cerrojo> cerrojo;
        std::size_t orden;
    };
    std::optional<OtroSinTerminar> resumenDe(const std::filesystem::path& archivo) const;
    void podar(const std::vector<std::filesystem::path>& terminados);

    std::filesystem::path carpeta_;
    Cerrojos& cerrojos_;
    OpcionesAlmacen opciones_;
    std::vector<std::pair<std::size_t, std::string>> avisos_;  // guarded by mutexAvisos_
    mutable std::mutex mutexAvisos_;
    // The check of the unfinished fights, and the locks it took and did not
    // keep: let go on this thread, which took them.
    mutable std::future<void> tarea_;
    mutable std::vector<std::unique_ptr<Cerrojo>> sueltos_;

    std::filesystem::path archivo_;
    std::unique_ptr<Cerrojo> cerrojo_;
    std::unique_ptr<DiarioCombate> diario_;

    std::filesystem::path archivoPendiente_;
    std::unique_ptr<Cerrojo> cerrojoPendiente_;
    std::unique_ptr<AlmacenCombate> almacenPendiente_;
    std::optional<Recuperacion> pendiente_;
    std::vector<OtroSinTerminar> otros_;

    // A store made to replace a failing one, until it is taken or dropped.
    std::filesystem::path archivoNuevo_;
    std::unique_ptr<Cerrojo> cerrojoNuevo_;
    bool terminado_ = false;
};

}  // namespace quelvard
