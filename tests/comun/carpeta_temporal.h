#pragma once
// A fresh folder per test, removed afterwards, and small file helpers. The
// suites, the benchmarks and the fuzz targets all make their folders here.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quelvard::prueba {

class CarpetaTemporal {
public:
    // In the system's temporary folder, on disk, or in memory (tmpfs) when
    // the machine has one, which saves the fsync of every file written.
    enum class Lugar { disco, memoria };

    explicit CarpetaTemporal(Lugar lugar = Lugar::disco, const char* prefijo = "quelvard") {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        std::error_code ec;
        if (lugar == Lugar::memoria && std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        std::string plantilla = (base / (std::string(prefijo) + "-XXXXXX")).string();
        if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
        ruta_ = plantilla;
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }
    // Names of everything in the folder (to see that no temporary file is left).
    std::vector<std::string> contenido() const {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(ruta_)) nombres.push_back(e.path().filename().string());
        return nombres;
    }

private:
    std::filesystem::path ruta_;
};

inline void escribirBytes(const std::filesystem::path& archivo, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(archivo, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void escribirTexto(const std::filesystem::path& archivo, const std::string& texto) {
    std::ofstream f(archivo, std::ios::binary | std::ios::trunc);
    f << texto;
}

inline std::vector<std::uint8_t> leerBytes(const std::filesystem::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace quelvard::prueba
