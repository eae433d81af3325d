#pragma once
// A thread of its own that plays the criticals through (an Encargo) while its
// owner goes on with a command, so that the figures are ready, or nearly,
// when it asks for them. Made for one owner thread; nothing is started until
// the first call to empezar.
#include <memory>

#include "probabilidades/probabilidades.h"

namespace quelvard::probabilidades {

class Anticipo {
public:
    Anticipo();
    ~Anticipo();  // waits for the result it is on, then ends the thread
    Anticipo(const Anticipo&) = delete;
    Anticipo& operator=(const Anticipo&) = delete;

    // Lists what calcular will need for the attack as it stands and `memoria`
    // lacks (encargar), and has the thread work it out; what was started
    // before and not handed in is handed in first.
    void empezar(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                 const Planteamiento& p, Memoria& memoria);
    // Hands what the thread has finished of the last start to `memoria`
    // (entregar), without waiting for the rest. Nothing if nothing was started.
    void entregar(Memoria& memoria);

private:
    struct Hilo;
    std::unique_ptr<Hilo> hilo_;
    std::shared_ptr<Encargo> encargo_;
};

}  // namespace quelvard::probabilidades
