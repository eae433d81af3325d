#include "ui/ventanas/ventana_diario.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "files/bloque_fijo.h"
#include "ui/base/dialogos.h"
#include "ui/base/texto.h"
#include "ui/base/mensajes.h"
#include "ui/servicios/gestor_diario.h"

namespace quelvard {

namespace {
QString q(const std::string& t) { return QString::fromStdString(t); }
}  // namespace

// The rows the table shows; each cell wraps, an undone entry is struck out
// and one not yet saved is in italics (its text says both as well).
class ModeloDiario : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr int columnas = 7;

    int rowCount(const QModelIndex& padre) const override { return padre.isValid() ? 0 : static_cast<int>(filas_.size()); }
    int columnCount(const QModelIndex& padre) const override { return padre.isValid() ? 0 : columnas; }

    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
        static const char* const titulos[columnas] = {"Hora", "Asalto", "Enemigo", "Orden", "Tecleado", "Resultado",
                                                      "Cambios"};
        if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= columnas) return {};
        return QString::fromUtf8(titulos[seccion]);
    }

    QVariant data(const QModelIndex& indice, int rol) const override {
        if (!indice.isValid() || indice.row() >= static_cast<int>(filas_.size())) return {};
        const FilaDiario& f = filas_[static_cast<std::size_t>(indice.row())];
        switch (rol) {
            case Qt::DisplayRole:
                // A group file's name is one long word, which the cell would cut short.
                return indice.column() == 4 ? partible(texto(f, 4)) : texto(f, indice.column());
            case Qt::AccessibleTextRole: return texto(f, indice.column());
            case Qt::ToolTipRole: return q(f.detalle);
            case Qt::FontRole: {
                if (!f.deshecha && !f.sinGuardar) return {};
                QFont letra;
                letra.setStrikeOut(f.deshecha);
                letra.setItalic(f.sinGuardar);
                return letra;
            }
            case Qt::TextAlignmentRole: return QVariant(Qt::AlignLeft | Qt::AlignTop);
            default: return {};
        }
    }

    // Words longer than a narrow column may break anywhere (a zero-width space
    // after each character), for the eye only: screen readers get the text.
    static QString partible(const QString& t) {
        constexpr qsizetype largo = 8;
        QString r;
        qsizetype palabra = 0;
        for (const QChar c : t) {
            palabra = c.isSpace() ? 0 : palabra + 1;
            r += c;
            if (palabra >= largo) r += QChar(0x200B);
        }
        return r;
    }

    static QString texto(const FilaDiario& f, int columna) {
        switch (columna) {
            case 0: return f.fecha.empty() ? q(f.hora) : q(f.fecha + " " + f.hora);
            case 1: return q(f.asalto);
            case 2: return q(f.enemigo);
            case 3: return q(f.orden);
            case 4: return q(f.tecleado);
            case 5: return q(f.resultado);
            case 6: return q(f.cambios);
            default: return {};
        }
    }

    const std::vector<FilaDiario>& filas() const noexcept { return filas_; }

    // New rows: when the old ones are their beginning only the rest is added,
    // so a long journal is not laid out again for every command.
    void poner(std::vector<FilaDiario> nuevas) {
        const std::size_t viejas = filas_.size();
        bool principio = nuevas.size() > viejas;
        for (std::size_t i = 0; principio && i < viejas; ++i)
            principio = nuevas[i].id == filas_[i].id && nuevas[i].id != 0 && nuevas[i].orden == filas_[i].orden &&
                        nuevas[i].fecha == filas_[i].fecha;
        if (principio) {
            beginInsertRows({}, static_cast<int>(viejas), static_cast<int>(nuevas.size()) - 1);
            filas_ = std::move(nuevas);
            endInsertRows();
            return;
        }
        beginResetModel();
        filas_ = std::move(nuevas);
        endResetModel();
    }

private:
    std::vector<FilaDiario> filas_;
};

TVentanaDiario::TVentanaDiario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaDiario"));
    setWindowTitle(QStringLiteral("Registro de combate"));
    setModal(false);
    resize(980, 560);

    // Filters: each list is named by its label.
    auto* etiquetaEnemigo = new QLabel(QStringLiteral("&Enemigo:"), this);
    filtroEnemigo_ = new QComboBox(this);
    filtroEnemigo_->setObjectName(QStringLiteral("FiltroEnemigoDiario"));
    etiquetaEnemigo->setBuddy(filtroEnemigo_);
    auto* etiquetaAsalto = new QLabel(QStringLiteral("&Asalto:"), this);
    filtroAsalto_ = new QComboBox(this);
    filtroAsalto_->setObjectName(QStringLiteral("FiltroAsaltoDiario"));
    etiquetaAsalto->setBuddy(filtroAsalto_);
    auto* etiquetaBusqueda = new QLabel(QStringLiteral("&Buscar:"), this);
    busqueda_ = new QLineEdit(this);
    busqueda_->setObjectName(QStringLiteral("BusquedaDiario"));
    busqueda_->setClearButtonEnabled(true);
    etiquetaBusqueda->setBuddy(busqueda_);
    connect(filtroEnemigo_, &QComboBox::currentIndexChanged, this, &TVentanaDiario::aplicarFiltro);
    connect(filtroAsalto_, &QComboBox::currentIndexChanged, this, &TVentanaDiario::aplicarFiltro);
    connect(busqueda_, &QLineEdit::textChanged, this, &TVentanaDiario::aplicarFiltro);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(etiquetaEnemigo);
    filtros->addWidget(filtroEnemigo_, 1);
    filtros->addWidget(etiquetaAsalto);
    filtros->addWidget(filtroAsalto_);
    filtros->addWidget(etiquetaBusqueda);
    filtros->addWidget(busqueda_, 2);

    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("AvisoDiario"));
    aviso_->setWordWrap(true);
    aviso_->hide();

    modelo_ = new ModeloDiario(this);
    tabla_ = new QTableView(this);
    tabla_->setObjectName(QStringLiteral("TablaDiario"));
    tabla_->setAccessibleName(QStringLiteral("Entradas del diario de combate"));
    tabla_->setModel(modelo_);
    tabla_->setWordWrap(true);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const int anchos[ModeloDiario::columnas] = {90, 50, 130, 120, 80, 260, 0};
    for (int c = 0; c + 1 < ModeloDiario::columnas; ++c) tabla_->setColumnWidth(c, anchos[c]);
    tabla_->horizontalHeader()->setStretchLastSection(true);
    connect(tabla_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TVentanaDiario::mostrarDetalle);

    detalle_ = new QPlainTextEdit(this);
    detalle_->setObjectName(QStringLiteral("DetalleDiario"));
    detalle_->setReadOnly(true);
    detalle_->setAccessibleName(QStringLiteral("Detalle de la entrada elegida"));
    detalle_->setPlaceholderText(QStringLiteral("Elija una entrada para ver su detalle."));

    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(tabla_);
    division->addWidget(detalle_);
    division->setStretchFactor(0, 4);
    division->setStretchFactor(1, 1);

    resumen_ = new QTableWidget(this);
    resumen_->setObjectName(QStringLiteral("ResumenDiario"));
    resumen_->setAccessibleName(QStringLiteral("Resumen del combate"));
    resumen_->setColumnCount(static_cast<int>(columnasResumen.size()));
    QStringList cabecera;
    for (std::string_view c : columnasResumen) cabecera << QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
    resumen_->setHorizontalHeaderLabels(cabecera);
    resumen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resumen_->verticalHeader()->hide();
    resumen_->horizontalHeader()->setStretchLastSection(true);
    resumen_->setColumnWidth(0, 200);
    resumen_->setColumnWidth(1, 120);
    resumen_->setColumnWidth(2, 130);
    resumen_->setColumnWidth(3, 120);

    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("PestanasDiario"));
    pestanas_->addTab(division, QStringLiteral("Entradas"));
    pestanas_->addTab(resumen_, QStringLiteral("Resumen del combate"));

    guardarMarkdown_ = new QPushButton(QStringLiteral("Guardar &Markdown…"), this);
    guardarMarkdown_->setObjectName(QStringLiteral("BotonGuardarMarkdown"));
    guardarCsv_ = new QPushButton(QStringLiteral("Guardar &CSV…"), this);
    guardarCsv_->setObjectName(QStringLiteral("BotonGuardarCsv"));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("BotonCerrarDiario"));
    for (QPushButton* b : {guardarMarkdown_, guardarCsv_, cerrar}) b->setAutoDefault(false);
    connect(guardarMarkdown_, &QPushButton::clicked, this, &TVentanaDiario::BotonGuardarMarkdownClick);
    connect(guardarCsv_, &QPushButton::clicked, this, &TVentanaDiario::BotonGuardarCsvClick);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);

    auto* botones = new QHBoxLayout;
    botones->addWidget(guardarMarkdown_);
    botones->addWidget(guardarCsv_);
    botones->addStretch(1);
    botones->addWidget(cerrar);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(aviso_);
    columna->addWidget(pestanas_, 1);
    columna->addLayout(botones);
}

void TVentanaDiario::setGestor(GestorDiario* gestor) {
    if (gestor_ != nullptr) disconnect(gestor_, nullptr, this, nullptr);
    gestor_ = gestor;
    if (gestor_ != nullptr) {
        connect(gestor_, &GestorDiario::anotado, this, &TVentanaDiario::alAnotar);
        // What waited in memory was written, or the store stopped saving.
        auto releer = [this] {
            if (isVisible())
                recargar();
            else
                desfasada_ = true;
        };
        connect(gestor_, &GestorDiario::diarioCambiado, this, releer);
        connect(gestor_, &GestorDiario::dejaDeGuardar, this, releer);
    }
    desfasada_ = true;
    if (isVisible()) recargar();
}

void TVentanaDiario::recargar() {
    desfasada_ = false;
    const bool hay = gestor_ != nullptr && gestor_->activo();
    guardarMarkdown_->setEnabled(hay);
    guardarCsv_->setEnabled(hay);
    entradas_ = hay ? gestor_->entradas() : std::vector<EntradaDiario>();
    if (!hay) {
        aviso_->setText(QStringLiteral("No hay diario de combate: la consola no pudo abrir su base de datos."));
        aviso_->show();
    } else if (!gestor_->guardando()) {
        aviso_->setText(QStringLiteral("El combate ya no se guarda: las entradas desde entonces van marcadas "
                                       "«sin guardar» y se escribirán cuando se pueda."));
        aviso_->show();
    } else {
        aviso_->hide();
    }
    aviso_->setAccessibleName(aviso_->text());
    rellenarFiltros();
    aplicarFiltro();
    mostrarResumen();
}

void TVentanaDiario::rellenarFiltros() {
    const QSignalBlocker b1(filtroEnemigo_), b2(filtroAsalto_);
    const int enemigo = filtroEnemigo_->currentData().isValid() ? filtroEnemigo_->currentData().toInt() : 0;
    const QVariant asalto = filtroAsalto_->currentData();
    filtroEnemigo_->clear();
    filtroEnemigo_->addItem(QStringLiteral("Todos"), 0);
    for (const auto& [n, nombre] : enemigosDiario(entradas_))
        filtroEnemigo_->addItem(q(nombre) + QStringLiteral(" (%1)").arg(n), n);
    filtroEnemigo_->setCurrentIndex(std::max(0, filtroEnemigo_->findData(enemigo)));
    filtroAsalto_->clear();
    filtroAsalto_->addItem(QStringLiteral("Todos"), QVariant());
    for (const std::int32_t a : asaltosDiario(entradas_)) filtroAsalto_->addItem(QString::number(a), a);
    filtroAsalto_->setCurrentIndex(asalto.isValid() ? std::max(0, filtroAsalto_->findData(asalto)) : 0);
}

void TVentanaDiario::aplicarFiltro() {
    FiltroDiario f;
    f.enemigo = filtroEnemigo_->currentData().toInt();
    if (const QVariant a = filtroAsalto_->currentData(); a.isValid()) f.asalto = a.toInt();
    f.busqueda = busqueda_->text().toStdString();
    const bool alFinal = modelo_->rowCount({}) == 0 || tabla_->currentIndex().row() == modelo_->rowCount({}) - 1 ||
                         !tabla_->currentIndex().isValid();
    modelo_->poner(filasFiltradas(entradas_, f));
    // The newest entry stays in view while the game master follows the fight.
    if (alFinal && modelo_->rowCount({}) > 0) tabla_->scrollToBottom();
    mostrarDetalle();
}

void TVentanaDiario::mostrarResumen() {
    const std::vector<ResumenEnemigo> resumen = resumenCombate(entradas_);
    resumen_->setRowCount(static_cast<int>(resumen.size()));
    for (std::size_t i = 0; i < resumen.size(); ++i) {
        const auto fila = filaResumen(resumen[i]);
        for (std::size_t c = 0; c < fila.size(); ++c)
            resumen_->setItem(static_cast<int>(i), static_cast<int>(c), new QTableWidgetItem(q(fila[c])));
    }
}

void TVentanaDiario::mostrarDetalle() {
    const int fila = tabla_->currentIndex().row();
    const auto& filas = modelo_->filas();
    detalle_->setPlainText(fila >= 0 && fila < static_cast<int>(filas.size())
                               ? q(filas[static_cast<std::size_t>(fila)].detalle)
                               : QString());
}

void TVentanaDiario::alAnotar(const EntradaDiario& e) {
    if (!isVisible()) {
        desfasada_ = true;
        return;
    }
    // An undo or a redo marks earlier entries; a saved entry is read back with its id.
    if (desfasada_ || e.clase == ClaseEntrada::Deshacer || e.clase == ClaseEntrada::Rehacer) {
        recargar();
        return;
    }
    entradas_.push_back(e);
    rellenarFiltros();
    aplicarFiltro();
    mostrarResumen();
}

const std::vector<FilaDiario>& TVentanaDiario::filas() const { return modelo_->filas(); }

void TVentanaDiario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (desfasada_) recargar();
}

void TVentanaDiario::BotonGuardarMarkdownClick() { guardar(false); }
void TVentanaDiario::BotonGuardarCsvClick() { guardar(true); }

void TVentanaDiario::guardar(bool csv) {
    if (gestor_ == nullptr || !gestor_->activo()) return;
    const auto ruta = Dialogos::guardarArchivo(
        this, csv ? QStringLiteral("Guardar el diario de combate como CSV") : QStringLiteral("Guardar el diario de combate"),
        csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("Markdown (*.md)"),
        csv ? QStringLiteral("csv") : QStringLiteral("md"));
    if (!ruta) return;
    const std::vector<EntradaDiario> entradas = gestor_->entradas();
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    const std::string texto = csv ? diarioCsv(entradas, ahora) : diarioMarkdown(entradas, ahora);
    // As a group file is saved: a temporary file beside it, then renamed over it.
    const ErrorES error = escribirArchivo(rutaArchivo(*ruta),
                                          reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size());
    mostrarError(this, error, *ruta);
}

}  // namespace quelvard
