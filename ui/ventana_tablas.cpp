/*
 * Tells the user where each rules table came from and what is wrong with the files that were
 * refused. Both the window and the start-up message work from one InformeTablas, whose usos are
 * matched by index with a::tablas for titles and file names. They share listaErrores(), which the
 * window calls with the large limit a::maximoErrores and the message with primerosErrores.
 */
#include "ui/ventana_tablas.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/dialogos.h"

namespace quelvard {

namespace a = archivos_tablas;

namespace {

// Errors shown per file in the start-up message; the window shows them all.
constexpr std::size_t primerosErrores = 3;

// Both overloads pass the length explicitly, because a string_view need not end in a zero byte.
QString utf8(const std::string& texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }
QString utf8(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

QString lugar(const a::Mensaje& m) {
    if (m.linea == 0) return QString();
    if (m.columna == 0) return QStringLiteral("línea %1: ").arg(m.linea);
    return QStringLiteral("línea %1, celda %2: ").arg(m.linea).arg(m.columna);
}

QString nombreArchivo(std::size_t i) { return utf8(a::tablas[i].archivo); }

// The errors of one file, `cuantos` at most, one per line, indented.
QString listaErrores(const a::Resultado& r, std::size_t cuantos) {
    QString texto;
    std::size_t mostrados = 0;
    for (const a::Mensaje& m : r.errores) {
        if (mostrados == cuantos) break;
        texto += QStringLiteral("  ") + lugar(m) + utf8(m.texto) + QLatin1Char('\n');
        ++mostrados;
    }
    // Counts the errors held but not shown plus those that were never stored. With 5 held, 3 shown
    // and 2 omitted the result is 5 - 3 + 2 = 4, "(y 4 errores más)". mostrados cannot pass the
    // size of the list, so the unsigned subtraction does not wrap.
    const std::size_t resto = r.errores.size() - mostrados + r.erroresOmitidos;
    if (resto > 0) texto += QStringLiteral("  (y %1 %2 más)\n").arg(resto).arg(resto == 1 ? "error" : "errores");
    return texto;
}

}  // namespace

QString textoOrigen(const a::UsoTabla& uso) {
    switch (uso.origen) {
        case a::Origen::proveedor: return QStringLiteral("Integrada");
        case a::Origen::archivo: return utf8(uso.ruta);
        case a::Origen::rechazado: return QStringLiteral("Integrada: el archivo %1 tiene errores").arg(utf8(uso.ruta));
        case a::Origen::noUsado:
            return QStringLiteral("La del proveedor: el archivo %1 es correcto pero el proveedor no lo ha usado")
                .arg(utf8(uso.ruta));
    }
    // Reached only by a value that matches none of the cases; the text is then empty.
    return {};
}

TVentanaTablas::TVentanaTablas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaTablas"));
    setWindowTitle(QStringLiteral("Quelvard Console - Tablas en uso"));
    setModal(true);
    resize(720, 560);

    auto* capas = new QVBoxLayout(this);
    LabelCarpeta = new QLabel(this);
    LabelCarpeta->setObjectName(QStringLiteral("LabelCarpeta"));
    LabelCarpeta->setWordWrap(true);
    LabelCarpeta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capas->addWidget(LabelCarpeta);

    // The rows are created once, one for each table, and mostrarInforme() only fills them in.
    ListaTablas = new QTableWidget(a::numTablas, 2, this);
    ListaTablas->setObjectName(QStringLiteral("ListaTablas"));
    ListaTablas->setAccessibleName(QStringLiteral("Tablas en uso"));
    ListaTablas->setHorizontalHeaderLabels({QStringLiteral("Tabla"), QStringLiteral("Origen")});
    ListaTablas->verticalHeader()->setVisible(false);
    ListaTablas->horizontalHeader()->setStretchLastSection(true);
    ListaTablas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaTablas->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaTablas->setWordWrap(false);
    capas->addWidget(ListaTablas, 3);

    LabelErrores = new QLabel(QStringLiteral("Errores de los archivos rechazados:"), this);
    LabelErrores->setObjectName(QStringLiteral("LabelErrores"));
    capas->addWidget(LabelErrores);
    TextoErrores = new QPlainTextEdit(this);
    TextoErrores->setObjectName(QStringLiteral("TextoErrores"));
    TextoErrores->setAccessibleName(LabelErrores->text());
    TextoErrores->setReadOnly(true);
    TextoErrores->setLineWrapMode(QPlainTextEdit::NoWrap);
    LabelErrores->setBuddy(TextoErrores);
    capas->addWidget(TextoErrores, 2);

    BotonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    BotonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    BotonCerrar->setAccessibleName(BotonCerrar->text());
    connect(BotonCerrar, &QPushButton::clicked, this, &QDialog::accept);
    capas->addWidget(BotonCerrar, 0, Qt::AlignRight);
}

// Can be called again with a newer report: setItem() deletes the item it replaces, and the error
// text is built from nothing each time. The report must not hold more usos than there are tables,
// since i indexes a::tablas and the rows alike.
void TVentanaTablas::mostrarInforme(const a::InformeTablas& informe) {
    const QString carpeta = QStringLiteral("Carpeta de tablas: %1").arg(utf8(informe.carpeta));
    LabelCarpeta->setText(carpeta);
    LabelCarpeta->setAccessibleName(carpeta);
    QString errores;
    for (std::size_t i = 0; i < informe.usos.size(); ++i) {
        const a::UsoTabla& uso = informe.usos[i];
        auto* tabla = new QTableWidgetItem(utf8(a::tablas[i].titulo));
        auto* origen = new QTableWidgetItem(textoOrigen(uso));
        // The cell does not wrap, so a long path can be cut off; the tooltip gives it whole.
        origen->setToolTip(origen->text());
        ListaTablas->setItem(static_cast<int>(i), 0, tabla);
        ListaTablas->setItem(static_cast<int>(i), 1, origen);
        // Only refused files add to the error box; a correct file that the provider did not use
        // shows up in the list alone.
        if (uso.origen == a::Origen::rechazado)
            errores += nombreArchivo(i) + QStringLiteral(":\n") + listaErrores(uso.resultado, a::maximoErrores);
    }
    ListaTablas->resizeColumnToContents(0);
    TextoErrores->setPlainText(errores.isEmpty() ? QStringLiteral("Ninguno.") : errores);
}

QString textoTablasRechazadas(const a::InformeTablas& informe) {
    QString lista;
    for (std::size_t i = 0; i < informe.usos.size(); ++i) {
        const a::UsoTabla& uso = informe.usos[i];
        if (uso.origen != a::Origen::rechazado) continue;
        // The leading line break, after the one that ends the previous block or the heading,
        // leaves an empty line before each file.
        lista += QLatin1Char('\n') + nombreArchivo(i) + QStringLiteral(":\n") +
                 listaErrores(uso.resultado, primerosErrores);
    }
    // The list is built before the heading so that an empty one can mean "nothing to tell";
    // avisarTablasRechazadas() relies on that to stay silent.
    if (lista.isEmpty()) return {};
    // arg() is applied to the heading alone, before the list is joined on, so a "%1" inside an
    // error text is left as it is.
    return QStringLiteral("Estos archivos de la carpeta de tablas %1 tienen errores; en su lugar se usan las tablas "
                          "integradas:\n")
               .arg(utf8(informe.carpeta)) +
           lista +
           QStringLiteral("\nAyuda > «Tablas en uso…» muestra todos los errores.");
}

void avisarTablasRechazadas(QWidget* padre, const a::InformeTablas& informe) {
    const QString texto = textoTablasRechazadas(informe);
    if (!texto.isEmpty()) Dialogos::error(padre, QStringLiteral("Quelvard Console"), texto);
}

}  // namespace quelvard
