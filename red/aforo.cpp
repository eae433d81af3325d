// The counting of the players' view's places.
#include "red/aforo.h"

namespace quelvard::red {

// An address without an entry counts as 0, since dejarEstado erases an entry that falls to zero.
int Aforo::deDireccion(const Direccion& direccion) const {
    const auto it = porDireccion_.find(direccion);
    return it == porDireccion_.end() ? 0 : it->second;
}

// Takes the connection out of the counters of its present state. It leaves c.estado and
// conexiones_ alone, so the caller must then set the new state or erase the entry.
void Aforo::dejarEstado(Id id, Conexion& c) {
    switch (c.estado) {
        case Estado::esperando: esperando_.erase(id); break;
        case Estado::enPlaza: --enPlaza_; break;
        // Returns before the address count: a closing connection gave up its share on leaving its
        // wait or place, or was refused on arrival and never had one.
        case Estado::despidiendose: --despidiendose_; return;
    }
    const auto it = porDireccion_.find(c.direccion);
    if (it != porDireccion_.end() && --it->second <= 0) porDireccion_.erase(it);
}

Aforo::Llegada Aforo::llegar(const Direccion& direccion) {
    Llegada l;
    const Id id = siguiente_++;
    // Tested before any eviction, so an address at its limit cannot push out a waiting connection.
    if (deDireccion(direccion) >= limites_.porDireccion) {
        if (despidiendose_ < limites_.despedidas) {
            conexiones_.emplace(id, Conexion{direccion, Estado::despidiendose});
            ++despidiendose_;
            l.id = id;
        }
        return l;
    }
    if (limites_.esperando <= 0) return l;
    if (static_cast<int>(esperando_.size()) >= limites_.esperando) {
        // Ids grow with each arrival, so the first in the set is the oldest.
        l.desalojada = *esperando_.begin();
        salir(l.desalojada);
    }
    conexiones_.emplace(id, Conexion{direccion, Estado::esperando});
    esperando_.insert(id);
    ++porDireccion_[direccion];
    l.id = id;
    l.admitida = true;
    return l;
}

bool Aforo::ocupar(Id id) {
    const auto it = conexiones_.find(id);
    if (it == conexiones_.end() || it->second.estado != Estado::esperando) return false;
    if (enPlaza_ >= limites_.plazas) return false;
    esperando_.erase(id);
    it->second.estado = Estado::enPlaza;
    ++enPlaza_;
    return true;
}

bool Aforo::despedir(Id id) {
    const auto it = conexiones_.find(id);
    if (it == conexiones_.end()) return false;
    if (it->second.estado == Estado::despidiendose) return true;
    // Runs before the limit test, so the wait or place is freed even when the connection is then
    // forgotten.
    dejarEstado(id, it->second);
    if (despidiendose_ >= limites_.despedidas) {
        conexiones_.erase(it);
        return false;
    }
    it->second.estado = Estado::despidiendose;
    ++despidiendose_;
    return true;
}

void Aforo::salir(Id id) {
    const auto it = conexiones_.find(id);
    if (it == conexiones_.end()) return;
    dejarEstado(id, it->second);
    conexiones_.erase(it);
}

}  // namespace quelvard::red
