#pragma once
// "Registro de combate": the journal of the current fight as a table (Hora,
// Asalto, Enemigo, Orden, Tecleado, Resultado, Cambios) with wrapping rows,
// filters by enemy and by round, a search, the detail of the chosen entry
// and the "Resumen del combate"; kept up to date while it is open, and saved
// as Markdown or CSV. Not modal; Esc closes it. Every text comes from the
// core (diario/textos.h); the window only shows it.
#include <QDialog>
#include <vector>

#include "diario/textos.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace quelvard {

class GestorDiario;
class ModeloDiario;

class TVentanaDiario : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaDiario(QWidget* parent = nullptr);

    // The store shown (not owned; none: the window says there is no journal).
    void setGestor(GestorDiario* gestor);
    // Reads the whole journal again.
    void recargar();
    // A new entry: its row is added, or the whole journal read again when an
    // undo or a redo changed the marks of earlier ones.
    void alAnotar(const EntradaDiario& e);
    void BotonGuardarMarkdownClick();
    void BotonGuardarCsvClick();

    // What the table shows, for tests: its rows (the filters applied).
    const std::vector<FilaDiario>& filas() const;
    QTableView* tabla() const noexcept { return tabla_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void aplicarFiltro();
    void rellenarFiltros();
    void mostrarResumen();
    void mostrarDetalle();
    void guardar(bool csv);

    GestorDiario* gestor_ = nullptr;
    std::vector<EntradaDiario> entradas_;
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
