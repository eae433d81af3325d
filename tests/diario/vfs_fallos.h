/*
 * Puts a thin layer between SQLite and its default VFS. Opening a file places a small header in
 * front of the default VFS's own file object, and the methods installed there find that object
 * again and forward the call. Writes and truncations first consult the failure codes, using the
 * open flags kept in the header to tell the files apart. The first call to instancia() registers
 * the layer, and a connection must then ask for it by name. The codes are atomic because a
 * background thread may be writing while a test changes them.
 */
#pragma once
// A VFS over SQLite's default one whose writes fail on demand, as a full or
// failing disk makes them fail: the database file and the write-ahead log
// each on their own, so a test can let commits through (they go to the log)
// and make only the checkpoints fail (they write the database file).
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace quelvard::prueba {

class VfsFallos {
public:
    static constexpr const char* nombre = "quelvard-fallos";

    // Registered once, not as the default.
    static VfsFallos& instancia() {
        static VfsFallos v;
        return v;
    }

    // 0: writes work; otherwise the code every write to that file returns.
    std::atomic<int> fallarBase{0};
    // Affects writes alone: the log can still be truncated, while fallarBase stops truncation too.
    std::atomic<int> fallarLog{0};

    void reparar() {
        fallarBase = 0;
        fallarLog = 0;
    }

private:
    // Header of the block SQLite allocates for each open file. base must stay first, since
    // SQLite's pointer is cast straight to Archivo.
    struct Archivo {
        sqlite3_file base;
        int flags;
        // The real file starts right behind the header. With 8-byte pointers that is offset 16: 8
        // for base, 4 for flags, 4 of padding.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static Archivo* de(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return de(f)->real(); }

    // The check precedes the forwarding, so a refused write leaves the file as it was. Files that
    // are neither database nor log pass straight through.
    static int escribir(sqlite3_file* f, const void* p, int n, sqlite3_int64 d) {
        const int flags = de(f)->flags;
        const VfsFallos& v = instancia();
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0 && v.fallarBase != 0) return v.fallarBase;
        if ((flags & SQLITE_OPEN_WAL) != 0 && v.fallarLog != 0) return v.fallarLog;
        return real(f)->pMethods->xWrite(real(f), p, n, d);
    }
    static int cerrar(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int leer(sqlite3_file* f, void* p, int n, sqlite3_int64 d) { return real(f)->pMethods->xRead(real(f), p, n, d); }
    // A checkpoint may also shrink the database file, so that step obeys the same code as its
    // writes.
    static int truncar(sqlite3_file* f, sqlite3_int64 n) {
        const int flags = de(f)->flags;
        const VfsFallos& v = instancia();
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0 && v.fallarBase != 0) return v.fallarBase;
        return real(f)->pMethods->xTruncate(real(f), n);
    }
    static int sincronizar(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int tamanyo(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
    static int bloquear(sqlite3_file* f, int n) { return real(f)->pMethods->xLock(real(f), n); }
    static int desbloquear(sqlite3_file* f, int n) { return real(f)->pMethods->xUnlock(real(f), n); }
    static int reservado(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
    static int control(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
    static int sector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int caracteristicas(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    // The shared-memory calls carry the index of the write-ahead log; without them SQLite could
    // not share a WAL database between connections.
    static int shmMap(sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), i, n, e, p);
    }
    static int shmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int b) { return real(f)->pMethods->xShmUnmap(real(f), b); }
    static int fetch(sqlite3_file* f, sqlite3_int64 d, int n, void** p) { return real(f)->pMethods->xFetch(real(f), d, n, p); }
    static int unfetch(sqlite3_file* f, sqlite3_int64 d, void* p) { return real(f)->pMethods->xUnfetch(real(f), d, p); }

    static int abrir(sqlite3_vfs* vfs, sqlite3_filename nombreArchivo, sqlite3_file* f, int flags, int* salida) {
        auto* fuera = static_cast<sqlite3_vfs*>(vfs->pAppData);
        Archivo* a = de(f);
        a->flags = flags;
        // SQLite calls xClose whenever pMethods is set, even after a failed open. It stays null
        // until the real open succeeds, so cerrar does not reach a file that was not opened.
        a->base.pMethods = nullptr;
        // Passes the default VFS itself, not this layer, because its xOpen may read its own
        // pAppData.
        const int r = fuera->xOpen(fuera, nombreArchivo, a->real(), flags, salida);
        if (r == SQLITE_OK && a->real()->pMethods != nullptr) a->base.pMethods = &instancia().metodos_;
        return r;
    }

    VfsFallos() {
        sqlite3_initialize();
        sqlite3_vfs* fuera = sqlite3_vfs_find(nullptr);
        // The copy keeps the default's functions for deleting, paths, time and randomness; of the
        // functions, only xOpen is replaced.
        vfs_ = *fuera;
        vfs_.zName = nombre;
        vfs_.pNext = nullptr;
        vfs_.pAppData = fuera;
        // SQLite allocates this many bytes per file. If the default needs 120, the total is 16 +
        // 120 = 136; a smaller figure would let the real file overrun the block.
        vfs_.szOsFile = static_cast<int>(sizeof(Archivo)) + fuera->szOsFile;
        vfs_.xOpen = &VfsFallos::abrir;
        std::memset(&metodos_, 0, sizeof metodos_);
        // Version 2 adds the shared-memory methods and version 3 xFetch and xUnfetch. Forwarding
        // them requires the default VFS to offer them as well.
        metodos_.iVersion = 3;
        metodos_.xClose = cerrar;
        metodos_.xRead = leer;
        metodos_.xWrite = escribir;
        metodos_.xTruncate = truncar;
        metodos_.xSync = sincronizar;
        metodos_.xFileSize = tamanyo;
        metodos_.xLock = bloquear;
        metodos_.xUnlock = desbloquear;
        metodos_.xCheckReservedLock = reservado;
        metodos_.xFileControl = control;
        metodos_.xSectorSize = sector;
        metodos_.xDeviceCharacteristics = caracteristicas;
        metodos_.xShmMap = shmMap;
        metodos_.xShmLock = shmLock;
        metodos_.xShmBarrier = shmBarrier;
        metodos_.xShmUnmap = shmUnmap;
        metodos_.xFetch = fetch;
        metodos_.xUnfetch = unfetch;
        sqlite3_vfs_register(&vfs_, 0);
    }

    // SQLite keeps a pointer to this structure, and open files point to metodos_, so neither may
    // move or be destroyed while in use.
    sqlite3_vfs vfs_{};
    sqlite3_io_methods metodos_{};
};

}  // namespace quelvard::prueba
