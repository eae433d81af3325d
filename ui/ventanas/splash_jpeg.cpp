#include "ui/ventanas/splash_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace quelvard {

namespace {

constexpr JDIMENSION ladoMaximo = 4096;

// libjpeg reports errors through error_exit, which by default ends the
// process; ours jumps back to the decoder instead.
struct ErrorJpeg {
    jpeg_error_mgr base;
    std::jmp_buf salto;
};

[[noreturn]] void salirConError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJpeg*>(info->err);
    std::longjmp(error->salto, 1);
}

// A warning (premature end of data, corrupt entropy data) means the picture
// would show garbage: treat it as an error. Trace messages are ignored.
void mensaje(j_common_ptr info, int nivel) {
    if (nivel < 0) salirConError(info);
}

void sinSalida(j_common_ptr) {}

struct Pixeles {
    std::vector<unsigned char> datos;
    JDIMENSION ancho = 0;
    JDIMENSION alto = 0;
};

// Everything between setjmp and a possible longjmp lives outside this frame
// or is a plain value, so jumping back skips no destructor.
bool decodificar(jpeg_decompress_struct& info, const unsigned char* datos, std::size_t n, Pixeles& salida) {
    ErrorJpeg error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = salirConError;
    error.base.emit_message = mensaje;
    error.base.output_message = sinSalida;
    if (setjmp(error.salto) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, datos, static_cast<unsigned long>(n));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0 ||
        info.output_width > ladoMaximo || info.output_height > ladoMaximo) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    salida.ancho = info.output_width;
    salida.alto = info.output_height;
    const std::size_t fila = static_cast<std::size_t>(salida.ancho) * 3;
    salida.datos.resize(fila * salida.alto);
    while (info.output_scanline < info.output_height) {
        JSAMPROW filas[1] = {salida.datos.data() + fila * info.output_scanline};
        jpeg_read_scanlines(&info, filas, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage decodificarJpeg(const unsigned char* datos, std::size_t n) {
    if (datos == nullptr || n == 0) return {};
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    Pixeles pixeles;
    if (!decodificar(info, datos, n, pixeles)) return {};
    const int ancho = static_cast<int>(pixeles.ancho);
    const int alto = static_cast<int>(pixeles.alto);
    QImage imagen(ancho, alto, QImage::Format_RGB888);
    if (imagen.isNull()) return {};
    const std::size_t fila = static_cast<std::size_t>(ancho) * 3;
    for (int y = 0; y < alto; ++y)
        std::memcpy(imagen.scanLine(y), pixeles.datos.data() + fila * static_cast<std::size_t>(y), fila);
    return imagen;
}

}  // namespace quelvard
