#pragma once
// "Jugadores…": the party the game master keeps, one row a character (name,
// armour type, and optional initiative bonus and BO). It only gathers: the
// main window keeps the party and its file.
#include <QDialog>

#include "orden/jugadores.h"

class QPushButton;
class QTableWidget;

namespace quelvard {

class TVentanaJugadores : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaJugadores(QWidget* parent = nullptr);

    void setJugadores(const Jugadores& partida);
    // The rows as typed: rows without a name are left out, numbers that are
    // not numbers count as not given (the armour type as 1), armour types
    // brought into 1..20, names cut to their field.
    Jugadores jugadores() const;

    void BotonAnyadirClick();
    void BotonQuitarClick();
    QTableWidget* tabla() const noexcept { return tabla_; }

private:
    QTableWidget* tabla_;
    QPushButton* BotonAnyadir;
    QPushButton* BotonQuitar;
};

}  // namespace quelvard
