/*
 * Turns a DefectoPatrones into a Spanish message and shows it. The kind of defect decides first:
 * none gives an empty text, a short file is described by its size, and a foreign or damaged one by
 * the slot, field and value at fault.
 */
#include "ui/ventanas/aviso_patrones.h"

#include <QDir>

#include "ui/base/dialogos.h"
#include "ui/base/texto.h"

namespace quelvard {

QString textoDefectoPatrones(const DefectoPatrones& defecto, const QString& archivo) {
    using Campo = DefectoPatrones::Campo;
    switch (defecto.tipo) {
        case DefectoPatrones::Tipo::ninguno: return {};
        case DefectoPatrones::Tipo::corto:
            return QStringLiteral("El archivo de patrones \"%1\" está incompleto: tiene %2 y un archivo de patrones "
                                  "tiene %3. No se ha leído ningún patrón de él; el próximo patrón que se guarde lo "
                                  "sustituirá por un archivo entero.")
                .arg(archivo,
                     defecto.bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(defecto.bytes),
                     QStringLiteral("%1 bytes").arg(tamanyoTablaPatrones));
        // Only this kind goes on past the switch, so campo, valor and ranura are read for it
        // alone.
        case DefectoPatrones::Tipo::ajeno: break;
    }
    const QString valor = QString::number(defecto.valor);
    QString que;
    // Each case states the range its field must keep. A main weapon code of 25 in slot 3 ends up
    // as "en la ranura 3, el código del arma principal es 25 (van de 0 a 19)".
    switch (defecto.campo) {
        case Campo::usado: que = QStringLiteral("la marca de ranura ocupada vale %1 (debe ser 0 o 1)").arg(valor); break;
        case Campo::escudo: que = QStringLiteral("«lleva escudo» vale %1 (debe ser 0 o 1)").arg(valor); break;
        case Campo::aturdible: que = QStringLiteral("«aturdible» vale %1 (debe ser 0 o 1)").arg(valor); break;
        case Campo::hemorragias: que = QStringLiteral("«sufre hemorragias» vale %1 (debe ser 0 o 1)").arg(valor); break;
        case Campo::criticosGC:
            que = QStringLiteral("«críticos de Grandes Criaturas» vale %1 (debe ser 0 o 1)").arg(valor);
            break;
        case Campo::longitudDescripcion:
            que = QStringLiteral("la descripción dice tener %1 caracteres (son 100 como mucho)").arg(valor);
            break;
        case Campo::armaPrinc:
            que = QStringLiteral("el código del arma principal es %1 (van de 0 a 19)").arg(valor);
            break;
        case Campo::armaSec:
            que = QStringLiteral("el código del arma secundaria es %1 (van de 0 a 19)").arg(valor);
            break;
    }
    return QStringLiteral("El archivo \"%1\" no es un archivo de patrones, o está dañado: en la ranura %2, %3. Sus "
                          "patrones se han leído tal como están y pueden no tener sentido.")
        .arg(archivo)
        .arg(defecto.ranura)
        .arg(que);
}

void avisarDefectoPatrones(QWidget* padre, const DefectoPatrones& defecto) {
    if (!defecto) return;
    // The path is resolved against the working folder as it is now, so the folder must not change
    // between reading the file and this call, or the message would name another place. The file
    // itself need not exist for this.
    const QString archivo = QDir::current().absoluteFilePath(desdeWin1252(nombreArchivoPatrones));
    Dialogos::error(padre, QStringLiteral("Quelvard Console"), textoDefectoPatrones(defecto, archivo));
}

}  // namespace quelvard
