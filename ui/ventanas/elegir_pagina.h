#pragma once
// "Página de arma por su nombre…": the weapon page chosen by typing the first
// letters of its name, without leaving the keyboard.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace quelvard {

class TElegirPagina : public QDialog {
    Q_OBJECT
public:
    explicit TElegirPagina(QWidget* parent = nullptr);

    // The pages whose name begins with `letras` (case, accents and blanks
    // aside: "espadac" finds "EspadaCorta"), or, when none does, those each
    // of whose words begin with one of the words typed ("h bat" finds "Hacha
    // de Batalla"); in the book's order. Empty letters give every page.
    static QList<int> coincidencias(const QStringList& titulos, const QString& letras);

    // Shows `titulos` with `actual` chosen and returns the page chosen, or
    // -1 when the game master leaves with Esc or "Cancelar".
    int elegir(const QStringList& titulos, int actual);

    QLineEdit* campo() const noexcept { return letras_; }
    QListWidget* lista() const noexcept { return lista_; }

private:
    void filtrar();

    QStringList titulos_;
    QLineEdit* letras_;
    QListWidget* lista_;
};

}  // namespace quelvard
