/*
 * Turns an errno value into a short Spanish phrase through one switch, with no call to the C
 * library's own messages. The phrases are UTF-8, while ErrorES::detalle is Windows-1252, so one
 * must be converted before the two are joined.
 */
#include "model/error_es.h"

#include <cerrno>

namespace quelvard {

std::string textoErrorSistema(int codigo) {
    switch (codigo) {
        // Zero is what ErrorES holds in codigoSistema when no system call failed.
        case 0: return "sin error";
        // Codes that call for the same phrase share a return, as do ENXIO with ENODEV and EMFILE
        // with ENFILE.
        case EACCES:
        case EPERM: return "no hay permiso";
        case ENOENT: return "no existe";
        case ENOTDIR: return "una parte de la ruta no es una carpeta";
        case EISDIR: return "es una carpeta";
        case ELOOP: return "hay un bucle de enlaces simbólicos";
        case ENAMETOOLONG: return "el nombre es demasiado largo";
        case EEXIST: return "ya existe";
        case ENOTEMPTY: return "la carpeta no está vacía";
        case ENOSPC: return "no queda espacio en el disco";
        case EDQUOT: return "se ha agotado la cuota de disco del usuario";
        case EROFS: return "el sistema de archivos es de solo lectura";
        case EFBIG: return "el archivo es demasiado grande";
        case EIO: return "error de entrada/salida del dispositivo";
        case ENXIO:
        case ENODEV: return "el dispositivo no existe o no responde";
        case EMFILE:
        case ENFILE: return "hay demasiados archivos abiertos";
        case ENOMEM: return "no hay memoria suficiente";
        case EBUSY: return "el recurso está ocupado";
        case ETXTBSY: return "el archivo está en uso";
        // On Linux EWOULDBLOCK has this same value, so a separate case for it would be a duplicate
        // label and would not compile.
        case EAGAIN: return "el recurso no está disponible ahora; inténtelo de nuevo";
        case EINTR: return "la operación se ha interrumpido";
        case EINVAL: return "argumento no válido";
        case EXDEV: return "no se puede enlazar entre sistemas de archivos distintos";
        case EMLINK: return "hay demasiados enlaces";
        case ENOTSUP: return "la operación no está admitida aquí";
        case ESTALE: return "el archivo ya no existe en el servidor";
        case ETIMEDOUT: return "se ha agotado el tiempo de espera";
        case EBADF: return "descriptor de archivo no válido";
        case EOVERFLOW: return "el valor es demasiado grande para el tipo de datos";
        // The number is kept so that an unlisted code can still be looked up: 9999 gives "error
        // del sistema 9999".
        default: return "error del sistema " + std::to_string(codigo);
    }
}

}  // namespace quelvard
