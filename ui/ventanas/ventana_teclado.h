#pragma once
// "Teclado…": every key of the main window and what it does, in groups, as
// the main window lists them.
#include <QDialog>
#include <QList>
#include <QString>

class QTreeWidget;
class QPushButton;

namespace quelvard {

struct TeclaDescrita {
    QString tecla;   // as the menus show it ("Control+Av Pág"), or what is pressed where
    QString accion;  // what it does
};

struct GrupoTeclas {
    QString titulo;
    QList<TeclaDescrita> teclas;
};

class TVentanaTeclado : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaTeclado(QWidget* parent = nullptr);

    void mostrarTeclas(const QList<GrupoTeclas>& grupos);
    // The list as shown, one "tecla\taccion" line a key, the groups' titles alone on theirs.
    QStringList texto() const;

private:
    QTreeWidget* lista_;
    QPushButton* cerrar_;
};

}  // namespace quelvard
