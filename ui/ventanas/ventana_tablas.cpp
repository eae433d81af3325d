/*
 * Shows where each rules table comes from, and lets the user export, reload or find the table
 * files. A report of type InformeTablas drives it all: mostrarInforme turns one into rows, an
 * error text and a status line, and remembers its folder for the buttons. The buttons for creating
 * and reloading obtain a new report through the callbacks in acciones_ and show it again. The free
 * functions at the end word the same kind of report as a message box, without needing the window.
 */
#include "ui/ventanas/ventana_tablas.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "model/csv.h"
#include "tablas/exportacion.h"
#include "ui/base/dialogos.h"
#include "ui/base/texto.h"
#include "ui/servicios/abrir_carpeta.h"

namespace quelvard {


namespace {

const QString titulo = QStringLiteral("Quelvard Console");
// Files named in the short start-up message; the details name them all.
constexpr qsizetype primerosNombres = 3;


// The index is that of listaTablas, and the entries of informe.usos are taken in the same order.
// It is not checked here, so the caller keeps it in range.
QString nombreArchivo(std::size_t i) { return desdeUtf8(tablas::listaTablas[i].archivo); }

// Just 1 takes the singular: 1 gives "1 error", while 0 gives "0 errores". The words pass through
// QLatin1String, so an accented one written as UTF-8 would come out wrong.
QString cuantos(std::size_t n, const char* uno, const char* varios) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? uno : varios));
}

// Every error and warning of one file, one per line, indented.
QString mensajes(const tablas::Resultado& r) {
    QString texto;
    // Errors come before warnings, and only the warnings carry a prefix. With neither, the result
    // is empty, which mostrarInforme uses to leave out the file's heading.
    for (const tablas::Mensaje& m : r.errores) texto += QStringLiteral("  ") + desdeUtf8(tablas::textoMensaje(m)) + QLatin1Char('\n');
    for (const tablas::Mensaje& m : r.avisos)
        texto += QStringLiteral("  aviso: ") + desdeUtf8(tablas::textoMensaje(m)) + QLatin1Char('\n');
    return texto;
}

// An empty path means that the notice is about the folder itself and not a file in it; noUsados
// and errorDeLaCarpeta split the notices by the same rule.
QString rutaAviso(const tablas::AvisoCarpeta& aviso) {
    return aviso.ruta.empty() ? QStringLiteral("la carpeta") : desdeUtf8(aviso.ruta);
}

// What the start-up tells: the files not used, each with a few words.
struct NoUsado {
    QString nombre, breve;
};
// Two sources feed the list, in this order: folder errors that name a path, then tables whose file
// was rejected. Plain warnings do not count, and neither does an error of the folder itself, which
// errorDeLaCarpeta finds.
std::vector<NoUsado> noUsados(const tablas::InformeTablas& informe) {
    std::vector<NoUsado> lista;
    for (const tablas::AvisoCarpeta& aviso : informe.estadoCarpeta.avisos)
        if (aviso.error && !aviso.ruta.empty()) lista.push_back({desdeUtf8(aviso.ruta), desdeUtf8(aviso.breve)});
    for (std::size_t i = 0; i < informe.usos.size(); ++i)
        if (informe.usos[i].origen == tablas::Origen::rechazado)
            lista.push_back({nombreArchivo(i), cuantos(informe.usos[i].resultado.errores.size(), "error", "errores")});
    return lista;
}

// The folder's own error, when it makes every table the built-in one.
const tablas::AvisoCarpeta* errorDeLaCarpeta(const tablas::InformeTablas& informe) {
    // The first such error wins. The pointer leads into the report passed in, so it must not
    // outlive that report; null means the folder has no error of its own.
    for (const tablas::AvisoCarpeta& aviso : informe.estadoCarpeta.avisos)
        if (aviso.error && aviso.ruta.empty()) return &aviso;
    return nullptr;
}

}  // namespace

// Words one table's origin for the second column. An index beyond the list gives an empty file
// name instead of reading past the end, so a use can be described even without a valid position.
QString textoOrigen(const tablas::UsoTabla& uso, std::size_t indice) {
    const QString archivo = indice < tablas::listaTablas.size() ? nombreArchivo(indice) : QString();
    const tablas::Resultado& r = uso.resultado;
    switch (uso.origen) {
        case tablas::Origen::proveedor: return QStringLiteral("Integrada");
        case tablas::Origen::archivo: {
            // Notes are gathered only for what departs from the ordinary. A comma-separated file
            // not read as Windows-1252 and without warnings shows just its name; with 2 warnings
            // it ends in "(2 avisos)".
            QStringList notas;
            if (r.codificacion == tablas::Codificacion::windows1252) notas << QStringLiteral("leído como Windows-1252");
            if (r.separador != ',')
                notas << QStringLiteral("separado por %1").arg(desdeUtf8(csv::nombreSeparador(r.separador)));
            if (!r.avisos.empty()) notas << cuantos(r.avisos.size(), "aviso", "avisos");
            return QStringLiteral("Archivo %1").arg(archivo) +
                   (notas.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notas.join(QStringLiteral(", "))));
        }
        case tablas::Origen::rechazado:
            return QStringLiteral("Integrada: el archivo %1 tiene %2 y no se usa")
                .arg(archivo, cuantos(r.errores.size(), "error", "errores"));
        case tablas::Origen::noUsado:
            return QStringLiteral("Otra: el archivo %1 es correcto, pero la tabla en uso no es la suya (¿ha cambiado "
                                  "el archivo? «Recargar tablas» lo usa)")
                .arg(archivo);
    }
    // Reached only if origen holds none of the values handled above; every case returns by itself.
    return {};
}

// Lays out the window with no data in it: the folder, the status, the rows and the messages stay
// blank until mostrarInforme is called.
TVentanaTablas::TVentanaTablas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaTablas"));
    setWindowTitle(QStringLiteral("Quelvard Console - Tablas en uso"));
    setModal(true);
    resize(760, 600);

    auto* capas = new QVBoxLayout(this);
    // The labels whose text changes keep no accessible name of their own: a
    // screen reader reads their text. The folder lies under a hidden folder,
    // where a file dialog does not look: its path can be selected and copied,
    // whatever the desktop can open.
    auto* fila = new QHBoxLayout();
    LabelCarpeta = new QLabel(this);
    LabelCarpeta->setObjectName(QStringLiteral("LabelCarpeta"));
    LabelCarpeta->setWordWrap(true);
    // Plain text keeps a path that happens to contain something like a tag from being read as rich
    // text, so that what is shown is the real path.
    LabelCarpeta->setTextFormat(Qt::PlainText);
    LabelCarpeta->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fila->addWidget(LabelCarpeta, 1);
    BotonCopiarRuta = new QPushButton(QStringLiteral("Copiar la ruta"), this);
    BotonCopiarRuta->setObjectName(QStringLiteral("BotonCopiarRuta"));
    BotonCopiarRuta->setAccessibleName(BotonCopiarRuta->text());
    BotonCopiarRuta->setToolTip(QStringLiteral("Copia la ruta de la carpeta de tablas, para abrirla a mano"));
    BotonCopiarRuta->setAutoDefault(false);
    fila->addWidget(BotonCopiarRuta, 0, Qt::AlignTop);
    capas->addLayout(fila);
    LabelEstado = new QLabel(this);
    LabelEstado->setObjectName(QStringLiteral("LabelEstado"));
    LabelEstado->setWordWrap(true);
    capas->addWidget(LabelEstado);

    // The rows are made once, numTablas of them; mostrarInforme fills cells and does not add or
    // remove rows.
    ListaTablas = new QTableWidget(tablas::numTablas, 2, this);
    ListaTablas->setObjectName(QStringLiteral("ListaTablas"));
    ListaTablas->setAccessibleName(QStringLiteral("Tablas en uso"));
    ListaTablas->setHorizontalHeaderLabels({QStringLiteral("Tabla"), QStringLiteral("Origen")});
    ListaTablas->verticalHeader()->setVisible(false);
    ListaTablas->horizontalHeader()->setStretchLastSection(true);
    ListaTablas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaTablas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // An origin is read whole: wrapped onto more lines, never cut short.
    ListaTablas->setWordWrap(true);
    ListaTablas->setTextElideMode(Qt::ElideNone);
    // Row heights follow the wrapped text, also after the column changes width; with fixed heights
    // the extra lines of a long origin would be hidden.
    ListaTablas->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    capas->addWidget(ListaTablas, 3);

    LabelErrores = new QLabel(QStringLiteral("Errores y avisos de los archivos y de la carpeta:"), this);
    LabelErrores->setObjectName(QStringLiteral("LabelErrores"));
    capas->addWidget(LabelErrores);
    TextoErrores = new QPlainTextEdit(this);
    TextoErrores->setObjectName(QStringLiteral("TextoErrores"));
    TextoErrores->setAccessibleName(QStringLiteral("Errores y avisos"));
    TextoErrores->setReadOnly(true);
    TextoErrores->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    LabelErrores->setBuddy(TextoErrores);
    capas->addWidget(TextoErrores, 2);

    LabelAccion = new QLabel(this);
    LabelAccion->setObjectName(QStringLiteral("LabelAccion"));
    LabelAccion->setWordWrap(true);
    LabelAccion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capas->addWidget(LabelAccion);

    auto* botones = new QHBoxLayout();
    // The button is passed as a reference to the member pointer, so the call sets the member
    // itself. It also adds the button to the row at once, which makes the order of the calls the
    // order on screen.
    const auto boton = [&](QPushButton*& b, const char* nombre, const QString& texto, const QString& pista) {
        b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAccessibleName(texto);
        b->setToolTip(pista);
        b->setAutoDefault(false);
        botones->addWidget(b);
    };
    boton(BotonCrear, "BotonCrear", QStringLiteral("Crear tablas editables"),
          QStringLiteral("Escribe en la carpeta de tablas las tablas integradas que falten, para editarlas con una "
                         "hoja de cálculo; nunca sustituye un archivo que ya exista"));
    boton(BotonAbrir, "BotonAbrir", QStringLiteral("Abrir la carpeta"),
          QStringLiteral("Abre la carpeta de tablas en el gestor de archivos"));
    boton(BotonRecargar, "BotonRecargar", QStringLiteral("Recargar tablas"),
          QStringLiteral("Vuelve a leer los archivos de tablas sin reiniciar; el combate sigue como está"));
    // The stretch takes the free width at this point in the row, which leaves the closing button
    // alone at the right edge.
    botones->addStretch(1);
    boton(BotonCerrar, "BotonCerrar", QStringLiteral("Cerrar"), QString());
    // The other buttons have auto-default turned off, so Enter closes the window instead of
    // starting an export or a reload.
    BotonCerrar->setDefault(true);
    capas->addLayout(botones);

    connect(BotonCrear, &QPushButton::clicked, this, &TVentanaTablas::BotonCrearClick);
    connect(BotonAbrir, &QPushButton::clicked, this, &TVentanaTablas::BotonAbrirClick);
    connect(BotonRecargar, &QPushButton::clicked, this, &TVentanaTablas::BotonRecargarClick);
    connect(BotonCopiarRuta, &QPushButton::clicked, this, &TVentanaTablas::BotonCopiarRutaClick);
    connect(BotonCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

QString TVentanaTablas::textoAccion() const { return LabelAccion->text(); }

void TVentanaTablas::decir(const QString& texto) { LabelAccion->setText(texto); }

// Redraws everything that depends on a report and can be called again at any time. It leaves
// LabelAccion alone, so a result announced by decir stays readable after the refresh.
void TVentanaTablas::mostrarInforme(const tablas::InformeTablas& informe) {
    // The folder is kept because the create, open and copy buttons work on it later; they act on
    // the folder of the last report shown.
    carpeta_ = desdeUtf8(informe.carpeta);
    LabelCarpeta->setText(QStringLiteral("Carpeta de tablas: %1").arg(carpeta_));

    std::size_t deArchivo = 0, rechazados = 0;
    QString errores;
    // Folder notices are built apart so that their heading appears only when there are some, ahead
    // of the messages of the files.
    QString carpeta;
    for (const tablas::AvisoCarpeta& aviso : informe.estadoCarpeta.avisos)
        carpeta += QStringLiteral("  ") + (aviso.error ? QString() : QStringLiteral("aviso: ")) + rutaAviso(aviso) +
                   QStringLiteral(": ") + desdeUtf8(aviso.texto) + QLatin1Char('\n');
    if (!carpeta.isEmpty()) errores += QStringLiteral("Carpeta:\n") + carpeta;
    for (std::size_t i = 0; i < informe.usos.size(); ++i) {
        const tablas::UsoTabla& uso = informe.usos[i];
        // Fresh items on each report do not pile up: the table widget owns what setItem receives
        // and deletes the item that was in the cell.
        auto* tabla = new QTableWidgetItem(desdeUtf8(tablas::listaTablas[i].titulo));
        auto* origen = new QTableWidgetItem(textoOrigen(uso, i));
        origen->setToolTip(origen->text());
        ListaTablas->setItem(static_cast<int>(i), 0, tabla);
        ListaTablas->setItem(static_cast<int>(i), 1, origen);
        // The comparison adds 0 or 1, so both counts are taken in the same pass that fills the
        // rows.
        deArchivo += uso.origen == tablas::Origen::archivo;
        rechazados += uso.origen == tablas::Origen::rechazado;
        const QString propios = mensajes(uso.resultado);
        if (!propios.isEmpty())
            errores += nombreArchivo(i) +
                       (uso.origen == tablas::Origen::rechazado ? QStringLiteral(" (no se usa):\n")
                                                           : QStringLiteral(":\n")) +
                       propios;
    }
    // Measured after the titles are in place; the second column takes the remaining width by
    // itself.
    ListaTablas->resizeColumnToContents(0);
    TextoErrores->setPlainText(errores.isEmpty() ? QStringLiteral("Ninguno.") : errores);

    // The order of the tests matters: an error of the folder hides the rest, a missing folder
    // comes next with the hint on how to create it, and the counts are given when neither applies.
    QString estado;
    if (const tablas::AvisoCarpeta* error = errorDeLaCarpeta(informe))
        estado = QStringLiteral("La carpeta de tablas no sirve: %1.").arg(desdeUtf8(error->texto));
    else if (informe.estadoCarpeta.tipo == tablas::EstadoCarpeta::Tipo::ausente)
        estado = QStringLiteral("La carpeta no existe: todas las tablas son las integradas. «Crear tablas editables» "
                                "la crea con las tablas para editarlas.");
    else
        estado = QStringLiteral("%1 de archivo, %2 con errores (en su lugar, la integrada) y %3 integradas sin "
                                "archivo.")
                     .arg(cuantos(deArchivo, "tabla", "tablas"))
                     .arg(rechazados)
                     .arg(static_cast<std::size_t>(tablas::numTablas) - deArchivo - rechazados);
    LabelEstado->setText(estado);
}

// Exports the tables to the current folder and tells the outcome twice, in the window's label and
// in a box whose details name the files. The text is built step by step from the lists in the
// result, and a failure of the folder replaces it.
void TVentanaTablas::BotonCrearClick() {
    const tablas::Exportacion x = tablas::exportarTablas(carpeta_.toStdString(), false);
    const auto lista = [](const std::vector<std::string>& nombres) {
        QStringList l;
        for (const std::string& n : nombres) l << desdeUtf8(n);
        return l.join(QStringLiteral(", "));
    };
    // The extra 1 stands for LEEME.txt: 24 names written give the full sentence, while 5 give
    // "Escritos 5 archivos". The 23 in the sentence is typed by hand, so it must change together
    // with numTablas. Both values go into one arg call, so a path containing "%1" is not filled in
    // by mistake.
    QString texto = x.escritos.empty()
                        ? QStringLiteral("No se ha escrito ningún archivo en %1.").arg(carpeta_)
                        : QStringLiteral("%1 en %2.")
                              .arg(x.escritos.size() == static_cast<std::size_t>(tablas::numTablas) + 1
                                       ? QStringLiteral("Escritas las 23 tablas integradas y LEEME.txt")
                                       : QStringLiteral("Escritos %1").arg(cuantos(x.escritos.size(), "archivo",
                                                                                   "archivos")),
                                   carpeta_);
    QString detalles;
    if (!x.escritos.empty()) detalles += QStringLiteral("Escritos: %1.\n").arg(lista(x.escritos));
    // Files left alone are mentioned in the short text as well as in the details; those already
    // identical appear in the details alone.
    if (!x.dejados.empty()) {
        texto += QStringLiteral(" Ya había %1 y no se ha tocado ninguno.")
                     .arg(cuantos(x.dejados.size(), "archivo propio", "archivos propios"));
        detalles += QStringLiteral("Ya existían y no se han tocado: %1.\n").arg(lista(x.dejados));
    }
    if (!x.iguales.empty()) detalles += QStringLiteral("Ya estaban, iguales: %1.\n").arg(lista(x.iguales));
    QString errorCarpeta;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. ": sin permiso" becomes "sin permiso" for the folder, whereas "LEEME.txt: sin permiso"
    // goes whole into the details.
    for (const std::string& e : x.errores) {
        // "name: reason", the name empty for the folder itself.
        if (e.rfind(": ", 0) == 0)
            errorCarpeta = desdeUtf8(e.substr(2));
        else
            detalles += desdeUtf8(e) + QLatin1Char('\n');
    }
    // This assigns where the branches below append: with the folder unusable, the sentences
    // gathered so far are dropped from the short text.
    if (!errorCarpeta.isEmpty())
        texto = QStringLiteral("No se han podido crear las tablas en %1: %2.").arg(carpeta_, errorCarpeta);
    else if (x.errores.empty())
        texto += QStringLiteral(" Edítelas con una hoja de cálculo y pulse «Recargar tablas» para usarlas.");
    else
        texto += QStringLiteral(" Algunos archivos no se han podido escribir: los detalles dicen cuáles y por qué.");
    // The label is set before the box opens, so the outcome remains in the window once the box is
    // closed.
    decir(texto);
    if (x.errores.empty())
        Dialogos::informar(this, titulo, texto, detalles.trimmed());
    else
        Dialogos::error(this, titulo, texto, detalles.trimmed());
    // The folder has probably changed, so a new report is asked for and shown; without a callback
    // the list stays as it is.
    if (acciones_.revisar) mostrarInforme(acciones_.revisar());
}

// Makes sure that the folder exists, then asks the desktop to open it. The answer comes through a
// callback, so the label first says that the opening is under way and is corrected when the answer
// arrives.
void TVentanaTablas::BotonAbrirClick() {
    // mkpath also creates missing parent folders. It fails too when a file bears the folder's
    // name, so the branch below looks at the path again to tell that case from a folder that could
    // not be created.
    if (!QDir(carpeta_).exists() && !QDir().mkpath(carpeta_)) {
        const QString texto = QFileInfo::exists(carpeta_)
                                  ? QStringLiteral("%1 es un archivo, no una carpeta: no se puede abrir como carpeta.")
                                        .arg(carpeta_)
                                  : QStringLiteral("No se ha podido crear la carpeta %1.").arg(carpeta_);
        decir(texto);
        Dialogos::error(this, titulo, texto);
        return;
    }
    // A copy is captured along with this, because carpeta_ can change before the answer comes and
    // the two are compared then.
    const QString carpeta = carpeta_;
    decir(QStringLiteral("Abriendo la carpeta %1 en el gestor de archivos…").arg(carpeta));
    abrirCarpeta(carpeta, this, [this, carpeta](Apertura apertura) {
        // Another folder shown meanwhile (a reload) does not take this answer.
        if (carpeta != carpeta_) return;
        if (apertura == Apertura::abierta) {
            decir(QStringLiteral("Abierta la carpeta %1 en el gestor de archivos.").arg(carpeta));
            return;
        }
        const QString texto =
            QStringLiteral("No se ha podido abrir la carpeta %1 en el gestor de archivos del escritorio. %2 "
                           "«Copiar la ruta» la copia para abrirla a mano.")
                .arg(carpeta, apertura == Apertura::sinPrograma
                                  ? QStringLiteral("El escritorio no tiene ningún programa para abrir carpetas.")
                                  : QStringLiteral("El programa del escritorio para abrir carpetas ha fallado."));
        decir(texto);
        // The label takes the failure in either case, but the box appears only while the window is
        // showing, so nothing pops up after the user has closed it.
        if (isVisible()) Dialogos::error(this, titulo, texto);
    });
}

void TVentanaTablas::BotonCopiarRutaClick() {
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->setText(carpeta_);
    // Where there is one, the selection too: the middle button pastes it.
    if (portapapeles->supportsSelection()) portapapeles->setText(carpeta_, QClipboard::Selection);
    decir(QStringLiteral("Copiada la ruta de la carpeta: %1").arg(carpeta_));
}

// Reloads through the callback and shows the resulting report. On failure the user is told first,
// and then a report of the present state is tried, since some tables may have changed their
// origin.
void TVentanaTablas::BotonRecargarClick() {
    // The optional is empty both when no callback is set and when the callback returns no report;
    // the two take the same path.
    const std::optional<tablas::InformeTablas> informe = acciones_.recargar ? acciones_.recargar() : std::nullopt;
    if (!informe) {
        const QString texto = QStringLiteral("No se han podido recargar todas las tablas: falta memoria. La lista "
                                             "dice de dónde sale cada una.");
        decir(texto);
        Dialogos::error(this, titulo, texto);
        // With memory short, making or showing the report can throw as well, and Qt does not
        // support an exception leaving a slot.
        try {
            if (acciones_.revisar) mostrarInforme(acciones_.revisar());
        } catch (...) {
            // Not even that: the list stays as it was.
        }
        return;
    }
    mostrarInforme(*informe);
    // Reads the status line that mostrarInforme has just written, so the two calls cannot be
    // swapped without quoting the old counts.
    decir(QStringLiteral("Tablas recargadas. ") + LabelEstado->text());
}

// Words the start-up message. An empty string means that there is nothing to tell, and both
// functions below rely on that to show no box.
QString textoTablasRechazadas(const tablas::InformeTablas& informe) {
    const QString carpeta = desdeUtf8(informe.carpeta);
    const QString despues = QStringLiteral(
        "\n\nCarpeta: %1\n«Mostrar los detalles...» da cada error. Ayuda > «Tablas en uso…» los da también y, una vez "
        "corregidos, vuelve a cargar las tablas sin reiniciar.");
    // An error of the folder itself is told alone, without file names and without the closing
    // paragraph.
    if (const tablas::AvisoCarpeta* error = errorDeLaCarpeta(informe))
        return QStringLiteral("La carpeta de tablas %1: %2.").arg(carpeta, desdeUtf8(error->texto));
    const std::vector<NoUsado> lista = noUsados(informe);
    if (lista.empty()) return {};
    // The names stop at primerosNombres while the count uses the whole list. With 5 files the text
    // names 3, adds " y 2 más" and then the full stop; with 3 it goes straight to the full stop.
    QStringList nombres;
    for (std::size_t i = 0; i < lista.size() && i < primerosNombres; ++i)
        nombres << QStringLiteral("%1 (%2)").arg(lista[i].nombre, lista[i].breve);
    QString texto = lista.size() == 1
                        ? QStringLiteral("Un archivo de tablas no se usa; en su lugar se usa la tabla integrada: %1.")
                              .arg(nombres.front())
                        : QStringLiteral("%1 archivos de tablas no se usan; en su lugar se usan las tablas "
                                         "integradas: %2")
                              .arg(lista.size())
                              .arg(nombres.join(QStringLiteral(", ")));
    if (lista.size() > primerosNombres) texto += QStringLiteral(" y %1 más").arg(lista.size() - primerosNombres);
    // The sentence for a single file already ends in a full stop; the plural one gets it here,
    // after the possible remainder.
    if (lista.size() > 1) texto += QLatin1Char('.');
    // The folder is filled into the closing paragraph before joining, so a "%1" inside a file name
    // in texto is left as it is.
    return texto + despues.arg(carpeta);
}

// Lists each error of the folder and each rejected file in full. A rejected file brings its
// warnings too, since mensajes writes both; the warnings of files in use are left out.
QString detallesTablasRechazadas(const tablas::InformeTablas& informe) {
    QString detalles;
    for (const tablas::AvisoCarpeta& aviso : informe.estadoCarpeta.avisos)
        if (aviso.error) detalles += rutaAviso(aviso) + QStringLiteral(": ") + desdeUtf8(aviso.texto) + QStringLiteral("\n\n");
    for (std::size_t i = 0; i < informe.usos.size(); ++i) {
        const tablas::UsoTabla& uso = informe.usos[i];
        if (uso.origen == tablas::Origen::rechazado)
            detalles += nombreArchivo(i) + QStringLiteral(":\n") + mensajes(uso.resultado) + QLatin1Char('\n');
    }
    // Every block ends in line breaks to set it apart from the next, and trimming removes the last
    // of them.
    return detalles.trimmed();
}

// Returns the box to the caller, who owns it and decides when to show it; the pointer is null when
// nothing was rejected, so it has to be tested first.
std::unique_ptr<QMessageBox> cajaTablasRechazadas(QWidget* padre, const tablas::InformeTablas& informe) {
    const QString texto = textoTablasRechazadas(informe);
    if (texto.isEmpty()) return nullptr;
    return Dialogos::caja(padre, QMessageBox::Critical, titulo, texto, detallesTablasRechazadas(informe));
}

// Tells the same text and details directly through Dialogos::error, for callers that do not need
// to hold the box.
void avisarTablasRechazadas(QWidget* padre, const tablas::InformeTablas& informe) {
    const QString texto = textoTablasRechazadas(informe);
    if (!texto.isEmpty()) Dialogos::error(padre, titulo, texto, detallesTablasRechazadas(informe));
}

}  // namespace quelvard
