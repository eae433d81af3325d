#pragma once
// "Generar Grupo" / "Generar y guardar": builds a random group from a standard
// race ("pstandar.ini") or a template ("Patrones.qvl") and writes it into the
// open group. Created once; it keeps its choices from one use to the next.
#include <QDialog>
#include <functional>
#include <memory>

#include "generation/generacion.h"
#include "generation/patrones.h"
#include "model/enemigo.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace quelvard {

class CampoNumerico;

class TVentanaGeneracion : public QDialog {
    Q_OBJECT
public:
    // `grupo` is the open group, written by a generation; it must outlive the
    // window. `getGeneracion` returns 1 when the generated group is also to be
    // saved ("Generar y guardar"), 0 otherwise. `mostrarGrupo` presents the
    // group on the main window after every generation. Reads the template file
    // (an error is shown in a box and leaves the list empty; what is wrong
    // with a file read waits for avisarPatrones).
    TVentanaGeneracion(TipoGrupo& grupo, std::function<int()> getGeneracion, std::function<void()> mostrarGrupo,
                       QWidget* parent = nullptr);
    ~TVentanaGeneracion() override;

    // Reloads the templates of "Patrones.qvl" into the list; no item is chosen
    // afterwards. The template editor calls it after every template saved
    // (`avisar` false: the editor has told already what it found in the file).
    // A file too short for the table, or not a template file, is told in an
    // error box naming it, unless `avisar` is false; the list shows what the
    // reading gives all the same.
    void cargarPatrones(bool avisar = true);
    // What the last reading not told (the one at creation) found wrong in the
    // file, told now, once: the start-up tells it when the splash no longer
    // covers the box, above `padre` (the main window).
    void avisarPatrones(QWidget* padre);

    // The source of the random draw; nullptr goes back to the window's own
    // clock-seeded one. Not owned.
    void setAleatorio(Aleatorio* aleatorio) noexcept;

    const TablaPatrones& patrones() const noexcept { return patrones_; }

    void BotonAceptarClick();
    void BotonCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The ComboRaza position chosen, or -1: typed text that selects no item is no choice.
    int eleccionCombo() const;
    void guardarGenerado();

    TipoGrupo& grupo_;
    std::function<int()> getGeneracion_;
    std::function<void()> mostrarGrupo_;
    TablaPatrones patrones_;
    DefectoPatrones defectoPendiente_;
    std::unique_ptr<Aleatorio> aleatorioPropio_;
    Aleatorio* aleatorio_;

    QGroupBox* RadioRaza;
    QButtonGroup* botonesRaza;
    QComboBox* ComboRaza;
    QCheckBox* BoxLider;
    QGroupBox* RadioTamanyo;
    QButtonGroup* botonesTamanyo;
    CampoNumerico* SpinTamanyo;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;
};

}  // namespace quelvard
