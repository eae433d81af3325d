#pragma once
// "Registro de combate": the journal of the current fight as a table (Hora,
// Asalto, Enemigo, Orden, Tecleado, Resultado, Cambios) with wrapping rows,
// filters by enemy and by round, a search, the detail of the chosen entry
// and the "Resumen del combate"; kept up to date while it is open, and saved
// as Markdown or CSV. Not modal; Esc closes it. Every text comes from the
// core (diario/textos.h); the window only shows it.
#include <QDialog>
#include <vector>

#include "diario/indice.h"
#include "diario/textos.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace quelvard {

class GestorDiario;
class ModeloDiario;

class TVentanaDiario : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaDiario(QWidget* parent = nullptr);

    // The store shown (not owned; none: the window says there is no journal).
    void setGestor(GestorDiario* gestor);
    // Reads the journal's index again (the rows' texts are read as they are shown).
    void recargar();
    // A new entry: its row is added, the filters and the summary follow it,
    // and an undo or a redo changes the rows of the entries it marks.
    void alAnotar(const EntradaDiario& e);
    void BotonGuardarMarkdownClick();
    void BotonGuardarCsvClick();

    // What the table shows, for tests: its rows (the filters applied).
    const std::vector<FilaDiario>& filas() const;
    QTableView* tabla() const noexcept { return tabla_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // A journal up to this many rows has every row measured; a longer one, those in sight.
    static constexpr int filasMedidasTodas = 200;
    // Milliseconds after a new entry that the table lays out and paints what it shows.
    static constexpr int esperaVista = 100;
    bool hay() const;
    FiltroDiario filtro() const;
    IndiceDiario::Lector lector();
    void ajustarAlturas();
    void aplicarFiltro();
    void rellenarFiltros();
    void mostrarResumen();
    void mostrarDetalle();
    void guardar(bool csv);

    GestorDiario* gestor_ = nullptr;
    IndiceDiario indice_;
    bool cargado_ = false;
    std::vector<std::pair<int, std::string>> enemigosFiltro_;
    std::vector<std::int32_t> asaltosFiltro_;
    std::vector<bool> medidas_;  // rows whose height fits their text
    bool alFinal_ = false;       // the view goes to the newest row once heights are known
    bool ajustando_ = false;
    QTimer* vista_ = nullptr;
    mutable std::vector<FilaDiario> todas_;
    std::vector<ResumenEnemigo> resumenMostrado_;
    ModeloDiario* modelo_ = nullptr;
    QComboBox* filtroEnemigo_ = nullptr;
    QComboBox* filtroAsalto_ = nullptr;
    QLineEdit* busqueda_ = nullptr;
    QLabel* aviso_ = nullptr;
    QTabWidget* pestanas_ = nullptr;
    QTableView* tabla_ = nullptr;
    QPlainTextEdit* detalle_ = nullptr;
    QTableWidget* resumen_ = nullptr;
    QPushButton* guardarMarkdown_ = nullptr;
    QPushButton* guardarCsv_ = nullptr;
    bool desfasada_ = true;
};

}  // namespace quelvard
