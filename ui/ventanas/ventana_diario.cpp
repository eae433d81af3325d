/*
 * Shows a combat journal as a filtered table, with the detail of the chosen entry, a summary and
 * export to a file. recargar() reads the index through lector(), aplicarFiltro() turns the filters
 * into a list of positions, and the model builds the rows of those positions when the view asks.
 * New entries come one by one through alAnotar(), which updates index, filters, table and summary
 * without a full reload. A hidden window only marks itself stale and reloads when shown. Row
 * heights are measured lazily: `medidas_` holds one flag per model row and must follow every
 * change of the rows.
 */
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
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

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
// and one not yet saved is in italics (its text says both as well). It holds
// the positions the filters keep and builds the rows in blocks as they are
// asked for, from the journal's index and the entries read back, keeping a
// few blocks: a long journal costs what is shown of it.
class ModeloDiario : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr int columnas = 7;
    // Row n lives in block n / 64. With 16 blocks kept, at most 1024 built rows are in memory.
    static constexpr std::size_t bloque = 64;
    static constexpr std::size_t bloquesGuardados = 16;

    // The index is held by pointer, so it must outlive its use here. Until both index and reader
    // are set, fila() gives null and the cells stay empty.
    void setFuente(const IndiceDiario* indice, IndiceDiario::Lector leer) {
        indice_ = indice;
        leer_ = std::move(leer);
    }

    int rowCount(const QModelIndex& padre) const override {
        // A valid parent is a cell, and cells have no children: the table is flat.
        return padre.isValid() ? 0 : static_cast<int>(posiciones_.size());
    }
    int columnCount(const QModelIndex& padre) const override { return padre.isValid() ? 0 : columnas; }

    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
        static const char* const titulos[columnas] = {"Hora", "Asalto", "Enemigo", "Orden", "Tecleado", "Resultado",
                                                      "Cambios"};
        if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= columnas) return {};
        return QString::fromUtf8(titulos[seccion]);
    }

    QVariant data(const QModelIndex& indice, int rol) const override {
        if (!indice.isValid()) return {};
        // A row that cannot be built gives empty cells rather than an error.
        const FilaDiario* f = fila(static_cast<std::size_t>(indice.row()));
        if (f == nullptr) return {};
        switch (rol) {
            case Qt::DisplayRole:
                // A group file's name is one long word, which the cell would cut short.
                return indice.column() == 4 ? partible(texto(*f, 4)) : texto(*f, indice.column());
            case Qt::AccessibleTextRole: return texto(*f, indice.column());
            case Qt::ToolTipRole: return q(f->detalle);
            case Qt::FontRole: {
                // An entry without marks returns nothing, which leaves the view's own font in
                // place.
                if (!f->deshecha && !f->sinGuardar) return {};
                QFont letra;
                letra.setStrikeOut(f->deshecha);
                letra.setItalic(f->sinGuardar);
                return letra;
            }
            case Qt::TextAlignmentRole: return QVariant(Qt::AlignLeft | Qt::AlignTop);
            default: return {};
        }
    }

    // Words longer than a narrow column may break anywhere (a zero-width space
    // after each character), for the eye only: screen readers get the text.
    static QString partible(const QString& t) {
        // The breaks begin at the eighth character of a word: "grupo01.pnj" gets one after the dot
        // and after each of the three letters that follow, while a word of seven gets none.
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
            // The date is put before the hour only in rows that carry one.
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

    // The row `fila`, built with its block when it is not at hand.
    const FilaDiario* fila(std::size_t n) const {
        // The pointer returned points into a stored block. It holds only until that block goes,
        // which a later call for another row can cause, as can poner(), anyadir() or cambiadas():
        // copy what is needed at once.
        if (n >= posiciones_.size() || indice_ == nullptr || !leer_) return nullptr;
        const std::size_t b = n / bloque;
        auto it = bloques_.find(b);
        if (it == bloques_.end()) {
            // Room is made before the new block enters. With blocks 0 to 15 stored, asking for row
            // 1024 (block 16) drops block 0; on a tie the lower block goes, since the comparison
            // is strict.
            if (bloques_.size() >= bloquesGuardados) {
                // The block farthest from this one goes.
                auto lejos = bloques_.begin();
                for (auto k = bloques_.begin(); k != bloques_.end(); ++k)
                    if (distancia(k->first, b) > distancia(lejos->first, b)) lejos = k;
                bloques_.erase(lejos);
            }
            // The last block may be short: of 70 rows, block 1 takes 64 to 69.
            const std::size_t desde = b * bloque, hasta = std::min(desde + bloque, posiciones_.size());
            const std::vector<std::uint32_t> trozo(posiciones_.begin() + static_cast<std::ptrdiff_t>(desde),
                                                   posiciones_.begin() + static_cast<std::ptrdiff_t>(hasta));
            // The position shown just before the block goes along with it, or `ninguna` for the
            // first block. For row 130 the block starts at 128 and that neighbour is row 127.
            it = bloques_.emplace(b, indice_->filas(trozo, desde == 0 ? IndiceDiario::ninguna : posiciones_[desde - 1], leer_))
                     .first;
        }
        const std::size_t i = n - b * bloque;
        // If fewer rows came back than were asked for, the missing ones read as null.
        return i < it->second.size() ? &it->second[i] : nullptr;
    }

    const std::vector<std::uint32_t>& posiciones() const noexcept { return posiciones_; }

    // Other rows altogether (a filter, a journal loaded again).
    void poner(std::vector<std::uint32_t> posiciones) {
        // The reset also reaches the window, which restarts its height flags, and makes the view
        // forget its current row.
        beginResetModel();
        posiciones_ = std::move(posiciones);
        bloques_.clear();
        endResetModel();
    }
    // One more entry, shown last.
    void anyadir(std::uint32_t posicion) {
        const int n = static_cast<int>(posiciones_.size());
        beginInsertRows({}, n, n);
        // Positions must stay in ascending order, as cambiadas() looks them up by binary search; a
        // new entry has the highest one.
        posiciones_.push_back(posicion);
        // Its block, if built, lacks it: built again when asked.
        bloques_.erase(static_cast<std::size_t>(n) / bloque);
        endInsertRows();
    }
    // The entries at `posiciones` changed their marks: their rows are built again.
    void cambiadas(const std::vector<std::size_t>& posiciones) {
        for (const std::size_t p : posiciones) {
            // An entry hidden by the filters is not found and needs nothing.
            const auto it = std::lower_bound(posiciones_.begin(), posiciones_.end(), p);
            if (it == posiciones_.end() || *it != p) continue;
            const auto n = static_cast<std::size_t>(it - posiciones_.begin());
            // The block goes before the signal, so that whoever reads the row in answer to it gets
            // the new marks.
            bloques_.erase(n / bloque);
            emit dataChanged(index(static_cast<int>(n), 0), index(static_cast<int>(n), columnas - 1));
        }
    }

private:
    // The values are unsigned: the smaller is taken from the larger so that the difference cannot
    // wrap around.
    static std::size_t distancia(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

    const IndiceDiario* indice_ = nullptr;
    IndiceDiario::Lector leer_;
    std::vector<std::uint32_t> posiciones_;
    // Filled from const methods, since the view reads through data(), hence mutable.
    mutable std::map<std::size_t, std::vector<FilaDiario>> bloques_;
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
    // The lists stay empty in this constructor: a first item would change the current index and
    // run aplicarFiltro() before the model, the table and the timer exist.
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
    // Each row as tall as its text, worked out for the rows in sight (every
    // row of a short journal), never for the whole journal at each change.
    tabla_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabla_->verticalHeader()->setDefaultSectionSize(tabla_->fontMetrics().lineSpacing() + 6);
    // Scrolled by pixels: by rows, the view works out its scroll bar from the
    // last row up at every new row, which grows with the journal.
    tabla_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // lector() looks for the journal at each call, so this one setting stays good when setGestor()
    // changes it.
    modelo_->setFuente(&indice_, lector());
    // Scrolling brings rows into sight that may not have been measured yet.
    connect(tabla_->verticalScrollBar(), &QScrollBar::valueChanged, this, &TVentanaDiario::ajustarAlturas);
    // A new column width changes where the text wraps, so every height measured before is out of
    // date.
    connect(tabla_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        medidas_.assign(medidas_.size(), false);
        ajustarAlturas();
    });
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        medidas_.assign(static_cast<std::size_t>(modelo_->rowCount({})), false);
    });
    // Flags are inserted at the place of the new rows, so the rows already measured keep theirs.
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int primera, int ultima) {
        medidas_.insert(medidas_.begin() + primera, static_cast<std::size_t>(ultima - primera + 1), false);
    });
    // Changed text may need another height. The bound on `f` covers flags that do not yet match
    // the rows.
    connect(modelo_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        for (int f = a.row(); f <= b.row() && f < static_cast<int>(medidas_.size()); ++f)
            medidas_[static_cast<std::size_t>(f)] = false;
    });
    tabla_->viewport()->installEventFilter(this);
    // Ends the pause that alAnotar() begins: updates come back on, then the rows gathered
    // meanwhile are measured and shown.
    vista_ = new QTimer(this);
    vista_->setSingleShot(true);
    vista_->setInterval(esperaVista);
    connect(vista_, &QTimer::timeout, this, [this] {
        tabla_->setUpdatesEnabled(true);
        ajustarAlturas();
    });
    // The last width is not used: the loop stops one column short, and that column stretches over
    // the space left.
    const int anchos[ModeloDiario::columnas] = {90, 50, 130, 120, 80, 260, 0};
    for (int c = 0; c + 1 < ModeloDiario::columnas; ++c) tabla_->setColumnWidth(c, anchos[c]);
    tabla_->horizontalHeader()->setStretchLastSection(true);
    // Must come after setModel(), which gives the view a new selection model.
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
    // A string_view need not end in a zero, so its size is passed along.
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
    // Buttons of a QDialog are auto-default, and Enter in the search field would press one of
    // them.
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
    // Without this the window would go on receiving entries from the journal it had before. A null
    // `gestor` is accepted and leaves the window with no journal.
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
    // Marked stale even when hidden, so that showEvent() reloads from the new source.
    desfasada_ = true;
    if (isVisible()) recargar();
}

void TVentanaDiario::recargar() {
    desfasada_ = false;
    const bool abierto = hay();
    guardarMarkdown_->setEnabled(abierto);
    guardarCsv_->setEnabled(abierto);
    // This case must be tested first: with no journal `gestor_` may be null, and the next
    // condition uses it.
    if (!abierto) {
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
    // Only what the filters, the summary and the dates need is read now; each
    // row's texts when it is shown.
    indice_.cargar(lector());
    cargado_ = true;
    rellenarFiltros();
    aplicarFiltro();
    mostrarResumen();
}

bool TVentanaDiario::hay() const { return gestor_ != nullptr && gestor_->activo(); }

void TVentanaDiario::rellenarFiltros() {
    // Clearing and filling the lists would otherwise run aplicarFiltro() at each change of index.
    // Callers apply the filter themselves when they need it.
    const QSignalBlocker b1(filtroEnemigo_), b2(filtroAsalto_);
    const int enemigo = filtroEnemigo_->currentData().isValid() ? filtroEnemigo_->currentData().toInt() : 0;
    const QVariant asalto = filtroAsalto_->currentData();
    enemigosFiltro_ = indice_.enemigos();
    asaltosFiltro_ = indice_.asaltos();
    filtroEnemigo_->clear();
    filtroEnemigo_->addItem(QStringLiteral("Todos"), 0);
    for (const auto& [n, nombre] : enemigosFiltro_) filtroEnemigo_->addItem(q(nombre) + QStringLiteral(" (%1)").arg(n), n);
    filtroEnemigo_->setCurrentIndex(std::max(0, filtroEnemigo_->findData(enemigo)));
    filtroAsalto_->clear();
    filtroAsalto_->addItem(QStringLiteral("Todos"), QVariant());
    for (const std::int32_t a : asaltosFiltro_) filtroAsalto_->addItem(QString::number(a), a);
    filtroAsalto_->setCurrentIndex(asalto.isValid() ? std::max(0, filtroAsalto_->findData(asalto)) : 0);
}

FiltroDiario TVentanaDiario::filtro() const {
    FiltroDiario f;
    f.enemigo = filtroEnemigo_->currentData().toInt();
    if (const QVariant a = filtroAsalto_->currentData(); a.isValid()) f.asalto = a.toInt();
    f.busqueda = busqueda_->text().toStdString();
    return f;
}

void TVentanaDiario::aplicarFiltro() {
    // The pending timer would have turned updates back on. Once it is stopped that must be done
    // here, or the table would stay frozen.
    if (vista_->isActive()) {
        vista_->stop();
        tabla_->setUpdatesEnabled(true);
    }
    const FiltroDiario f = filtro();
    // Worked out before poner(), whose reset loses the current row. An empty table or no chosen
    // row counts as following the end; with 10 rows, so does having row 9 chosen, but not row 4.
    const bool alFinal = modelo_->rowCount({}) == 0 || tabla_->currentIndex().row() == modelo_->rowCount({}) - 1 ||
                         !tabla_->currentIndex().isValid();
    std::vector<std::uint32_t> posiciones = indice_.posiciones(f);
    // A search reads every row the other filters keep.
    if (!f.busqueda.empty()) posiciones = indice_.buscar(posiciones, f.busqueda, lector());
    modelo_->poner(std::move(posiciones));
    // The newest entry stays in view while the game master follows the fight.
    if (alFinal && modelo_->rowCount({}) > 0) alFinal_ = true;
    ajustarAlturas();
    // Called by hand because a model reset clears the current row without emitting
    // currentRowChanged.
    mostrarDetalle();
}

IndiceDiario::Lector TVentanaDiario::lector() {
    // The journal is looked up when the function is called, not when it is made. The function
    // holds `this` and must not be used after the window is gone.
    return [this](std::int64_t desde, std::int64_t hasta, bool textos) {
        return hay() ? gestor_->entradas(desde, hasta, textos) : std::vector<EntradaDiario>();
    };
}

void TVentanaDiario::mostrarResumen() {
    std::vector<ResumenEnemigo> resumen = indice_.resumen();
    // Done before the cells are compared: rows that are added have no items yet, which the test on
    // item() below detects.
    if (resumen_->rowCount() != static_cast<int>(resumen.size())) resumen_->setRowCount(static_cast<int>(resumen.size()));
    // Only the rows whose figures changed are written again: a command changes one or two.
    auto igual = [](const ResumenEnemigo& a, const ResumenEnemigo& b) {
        // A figure left out of this list would stay old on screen when nothing else in its row
        // changed.
        return a.ranura == b.ranura && a.nombre == b.nombre && a.danyo == b.danyo && a.criticos == b.criticos &&
               a.asaltosAturdido == b.asaltosAturdido && a.cayo == b.cayo && a.asaltoCaida == b.asaltoCaida &&
               a.momentoCaida == b.momentoCaida && a.ordenCaida == b.ordenCaida;
    };
    for (std::size_t i = 0; i < resumen.size(); ++i) {
        if (i < resumenMostrado_.size() && igual(resumen[i], resumenMostrado_[i]) &&
            resumen_->item(static_cast<int>(i), 0) != nullptr)
            continue;
        const auto fila = filaResumen(resumen[i]);
        for (std::size_t c = 0; c < fila.size(); ++c) {
            const QString t = q(fila[c]);
            QTableWidgetItem* item = resumen_->item(static_cast<int>(i), static_cast<int>(c));
            if (item == nullptr)
                resumen_->setItem(static_cast<int>(i), static_cast<int>(c), new QTableWidgetItem(t));
            else if (item->text() != t)
                item->setText(t);
        }
    }
    // Becomes the reference for the next call, so it must match what the cells now show.
    resumenMostrado_ = std::move(resumen);
}

void TVentanaDiario::mostrarDetalle() {
    // An invalid index has row -1, which ends in an empty detail.
    const int fila = tabla_->currentIndex().row();
    const FilaDiario* f = fila >= 0 ? modelo_->fila(static_cast<std::size_t>(fila)) : nullptr;
    const QString t = f != nullptr ? q(f->detalle) : QString();
    // Setting the same text again would move the cursor and the scroll back to the start while it
    // is being read.
    if (detalle_->toPlainText() != t) detalle_->setPlainText(t);
}

void TVentanaDiario::alAnotar(const EntradaDiario& e) {
    // A closed window follows nothing: it reads the journal's index again when it opens.
    if (!cargado_ || desfasada_ || !isVisible()) {
        // Set also when visible: recargar() clears it, and the reload already includes this entry,
        // so nothing more is to be done.
        desfasada_ = true;
        if (isVisible()) recargar();
        return;
    }
    // Asked before the row is added; afterwards the row that was last no longer is.
    const bool alFinal = modelo_->rowCount({}) == 0 || !tabla_->currentIndex().isValid() ||
                         tabla_->currentIndex().row() == modelo_->rowCount({}) - 1;
    indice_.anyadir(e);
    // The positions of earlier entries whose marks this one changes; often there are none.
    const std::vector<std::size_t> marcadas = indice_.marcar(e);
    // The entry has just been added at the end of the index.
    const std::size_t posicion = indice_.tamanyo() - 1;
    // The filters' lists: a name or a round new to the journal.
    if (indice_.enemigos() != enemigosFiltro_) {
        rellenarFiltros();
    } else if (!std::binary_search(asaltosFiltro_.begin(), asaltosFiltro_.end(), e.asalto)) {
        // The rounds are sorted. With 1, 2 and 4 listed, 5 is simply appended and the choice is
        // left alone; 3 belongs in the middle, so the lists are filled again.
        if (asaltosFiltro_.empty() || asaltosFiltro_.back() < e.asalto) {
            const QSignalBlocker b(filtroAsalto_);
            asaltosFiltro_.push_back(e.asalto);
            filtroAsalto_->addItem(QString::number(e.asalto), e.asalto);
        } else {
            rellenarFiltros();
        }
    }
    // Read after the lists are up to date, since refilling them can change the choice.
    const FiltroDiario f = filtro();
    // The new entry is tested alone, first by enemy and round and then, if there is a search, by
    // its text; the rest of the journal is not searched again.
    bool entra = indice_.pasa(posicion, f);
    if (entra && !f.busqueda.empty())
        entra = !indice_.buscar({static_cast<std::uint32_t>(posicion)}, f.busqueda, lector()).empty();
    if (!f.busqueda.empty() && !marcadas.empty()) {
        // A mark is words of the row: what the search keeps may change.
        aplicarFiltro();
    } else {
        // These rows are rebuilt where they stand; which rows are shown does not change.
        modelo_->cambiadas(marcadas);
        if (entra) modelo_->anyadir(static_cast<std::uint32_t>(posicion));
        if (entra && alFinal) alFinal_ = true;
        // What the table shows follows a moment later, once for every command
        // of that moment: laying out and painting its rows costs many times a
        // command, and the game master's command has been shown already.
        if (!vista_->isActive()) {
            tabla_->setUpdatesEnabled(false);
            vista_->start();
        }
    }
    mostrarResumen();
    // The chosen entry may be one of those marked, and its detail would then be out of date.
    if (!marcadas.empty()) mostrarDetalle();
}

void TVentanaDiario::ajustarAlturas() {
    // Scrolling and resizing rows emit signals that lead back here, and the flag stops that
    // recursion. While hidden nothing is measured, and `alFinal_` stays set for when the window is
    // shown.
    if (ajustando_ || !isVisible()) return;
    ajustando_ = true;
    const int filas = modelo_->rowCount({});
    if (static_cast<int>(medidas_.size()) != filas) medidas_.assign(static_cast<std::size_t>(filas), false);
    auto medir = [&](int f) {
        // Measuring costs a layout of the row, so each is done once until its flag is cleared.
        if (f < 0 || f >= filas || medidas_[static_cast<std::size_t>(f)]) return false;
        medidas_[static_cast<std::size_t>(f)] = true;
        tabla_->resizeRowToContents(f);
        return true;
    };
    if (filas <= filasMedidasTodas) {
        for (int f = 0; f < filas; ++f) medir(f);
    }
    // The rows in sight; measuring them moves the ones below, so again until none is new.
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        // Repeated in each round because rows that grow push the end further down.
        if (alFinal_) tabla_->scrollToBottom();
        const int alto = tabla_->viewport()->height();
        // rowAt() gives -1 where there is no row. Below a short table that means the last row is
        // in sight; with no rows at all `ultima` becomes -1 and the loop does not run.
        int primera = tabla_->rowAt(0), ultima = tabla_->rowAt(std::max(0, alto - 1));
        if (primera < 0) primera = 0;
        if (ultima < 0) ultima = filas - 1;
        bool nueva = false;
        // medir() stands first on purpose: after `nueva ||` it would be skipped as soon as one row
        // was new.
        for (int f = primera; f <= ultima; ++f) nueva = medir(f) || nueva;
        if (!nueva) break;
    }
    alFinal_ = false;
    ajustando_ = false;
}

bool TVentanaDiario::eventFilter(QObject* objeto, QEvent* evento) {
    // The filter sees the event before the viewport does, so the measuring waits for the next turn
    // of the event loop, when the new size is in place.
    if (objeto == tabla_->viewport() && evento->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &TVentanaDiario::ajustarAlturas);
    return QDialog::eventFilter(objeto, evento);
}

const std::vector<FilaDiario>& TVentanaDiario::filas() const {
    // Rows are copied, as building later blocks may drop the ones already read. The reference
    // returned is refilled by the next call, and the cost grows with all the rows kept by the
    // filters.
    todas_.clear();
    for (std::size_t i = 0; i < modelo_->posiciones().size(); ++i)
        if (const FilaDiario* f = modelo_->fila(i)) todas_.push_back(*f);
    return todas_;
}

void TVentanaDiario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (desfasada_ || !cargado_) recargar();
    // Set after the reload, whose own call to ajustarAlturas() clears it: the window opens at the
    // newest entry.
    alFinal_ = true;
    ajustarAlturas();
}

void TVentanaDiario::BotonGuardarMarkdownClick() { guardar(false); }
void TVentanaDiario::BotonGuardarCsvClick() { guardar(true); }

void TVentanaDiario::guardar(bool csv) {
    if (gestor_ == nullptr || !gestor_->activo()) return;
    const auto ruta = Dialogos::guardarArchivo(
        this, csv ? QStringLiteral("Guardar el diario de combate como CSV") : QStringLiteral("Guardar el diario de combate"),
        csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("Markdown (*.md)"),
        csv ? QStringLiteral("csv") : QStringLiteral("md"));
    // The user cancelled: nothing is read or written.
    if (!ruta) return;
    // Taken from the journal itself, so the filters of the window do not narrow what is saved.
    const std::vector<EntradaDiario> entradas = gestor_->entradas();
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    const std::string texto = csv ? diarioCsv(entradas, ahora) : diarioMarkdown(entradas, ahora);
    // As a group file is saved: a temporary file beside it, then renamed over it.
    const ErrorES error = escribirArchivo(rutaArchivo(*ruta),
                                          reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size());
    // Given the result whatever it is, success included.
    mostrarError(this, error, *ruta);
}

}  // namespace quelvard
