#pragma once
// Who gets a place on the players' view: the counting behind the server's
// limits, kept apart from the sockets so a test can play any order of
// arrivals and departures against it.
//
// A connection goes through up to three states. Waiting: connected, its
// request head not whole yet; it holds no place, so connections that only
// connect, or send a head slowly or never, cannot keep the players out.
// There are at most so many waiting at once; when one more comes, the one
// that has waited longest goes (it had all that time to send its head),
// which lets a real phone in even while the waiting ones are all taken. In
// a place: its head is whole and it is being answered, or it is a channel;
// there are so many places, and a head that finds none gets the 503. Closing:
// answered or refused, it is read to its end for a moment so the phone gets
// the whole answer; so many at once at most, beyond which one is closed
// without that moment. One address holds at most so many connections waiting
// or in a place, so one machine (with the token or without it) can never take
// every place.
#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace quelvard::red {

struct LimitesAforo {
    int plazas = 64;        // requests being answered and channels
    int esperando = 128;    // connections whose head is not whole yet
    int porDireccion = 32;  // of one address, waiting or in a place: half the places
    int despedidas = 128;   // being closed after their answer
};

class Aforo {
public:
    using Id = std::uint64_t;                    // never 0, one per connection, in the order they came
    using Direccion = std::array<std::uint8_t, 16>;  // IPv6, or IPv4 mapped into it
    enum class Estado { esperando, enPlaza, despidiendose };

    explicit Aforo(const LimitesAforo& limites) : limites_(limites) {}

    struct Llegada {
        Id id = 0;
        // False: its address holds as many connections as one may; it is
        // refused (Rechazo::ocupadoAparato) and, when `id` is not 0, closing.
        bool admitida = false;
        // Not 0: the connection that waited longest, forgotten here to make
        // room for this one; the caller closes it.
        Id desalojada = 0;
    };
    // A new connection from `direccion`: waiting, or refused and closing
    // (id 0 when not even that: the caller writes its refusal and closes it at once).
    Llegada llegar(const Direccion& direccion);
    // Its head is whole and to be answered: waiting -> in a place. False (it
    // stays waiting) when every place is taken.
    bool ocupar(Id id);
    // Answered or refused: -> closing, leaving its wait or its place. False
    // when as many as may are closing already: then it is forgotten and the
    // caller closes it without waiting for the phone.
    bool despedir(Id id);
    // Gone, whatever its state (an unknown id is ignored).
    void salir(Id id);

    bool conoce(Id id) const { return conexiones_.count(id) != 0; }
    Estado estado(Id id) const { return conexiones_.at(id).estado; }
    int esperando() const noexcept { return static_cast<int>(esperando_.size()); }
    int enPlaza() const noexcept { return enPlaza_; }
    int despidiendose() const noexcept { return despidiendose_; }
    // Waiting or in a place, from `direccion`.
    int deDireccion(const Direccion& direccion) const;
    const LimitesAforo& limites() const noexcept { return limites_; }

private:
    struct Conexion {
        Direccion direccion;
        Estado estado;
    };
    void dejarEstado(Id id, Conexion& c);

    LimitesAforo limites_;
    Id siguiente_ = 1;
    std::map<Id, Conexion> conexiones_;
    std::set<Id> esperando_;  // oldest first
    int enPlaza_ = 0;
    int despidiendose_ = 0;
    std::map<Direccion, int> porDireccion_;  // waiting or in a place
};

}  // namespace quelvard::red
