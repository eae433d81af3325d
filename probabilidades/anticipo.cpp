/*
 * Works out an Encargo on a second thread while the owner goes on. empezar hands in the earlier
 * work, then puts the new Encargo in a one-place mailbox (`siguiente`) and wakes the thread;
 * entregar withdraws one not yet taken up and passes on what is finished. `cerrojo` guards the
 * mailbox and `parar`, not the Encargo, which both threads may hold at once.
 */
#include "probabilidades/anticipo.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quelvard::probabilidades {

struct Anticipo::Hilo {
    std::mutex cerrojo;
    std::condition_variable aviso;
    std::shared_ptr<Encargo> siguiente;
    bool parar = false;
    // Declared last: the thread starts during construction and uses the members above, which must
    // exist by then.
    std::thread hilo;

    Hilo() : hilo([this] { bucle(); }) {}
    ~Hilo() {
        {
            const std::lock_guard<std::mutex> l(cerrojo);
            parar = true;
        }
        aviso.notify_one();
        hilo.join();
    }
    void bucle() {
        for (;;) {
            std::shared_ptr<Encargo> e;
            {
                std::unique_lock<std::mutex> l(cerrojo);
                aviso.wait(l, [this] { return parar || siguiente != nullptr; });
                if (parar) return;
                e = std::move(siguiente);
                siguiente.reset();
            }
            // Runs outside the lock, so the owner can post or withdraw work without waiting for a
            // calculation.
            trabajar(*e);
        }
    }
};

Anticipo::Anticipo() = default;
Anticipo::~Anticipo() = default;

void Anticipo::empezar(const TablasCombate& tablas, const TipoTablaAtaque& tabla, const EstadoConsola& c,
                       const Planteamiento& p, Memoria& memoria) {
    entregar(memoria);
    std::shared_ptr<Encargo> e = encargar(tablas, tabla, c, p, memoria);
    if (e == nullptr) return;
    if (hilo_ == nullptr) hilo_ = std::make_unique<Hilo>();
    {
        const std::lock_guard<std::mutex> l(hilo_->cerrojo);
        hilo_->siguiente = e;
    }
    hilo_->aviso.notify_one();
    encargo_ = std::move(e);
}

void Anticipo::entregar(Memoria& memoria) {
    if (encargo_ == nullptr) return;
    {
        // Not begun yet: the thread need not take it up at all.
        const std::lock_guard<std::mutex> l(hilo_->cerrojo);
        if (hilo_->siguiente == encargo_) hilo_->siguiente.reset();
    }
    probabilidades::entregar(*encargo_, memoria);
    encargo_.reset();
}

}  // namespace quelvard::probabilidades
