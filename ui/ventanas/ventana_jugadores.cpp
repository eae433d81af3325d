/*
 * Edits the party in a table whose cells are the sole copy of the data while the dialog is open.
 * setJugadores fills the rows from the stored party, the user edits cells or adds and removes
 * rows, and jugadores() reads the cells back into a cleaned list. Aceptar and Cancelar merely
 * close the dialog with a result, so the caller has to look at that result before taking
 * jugadores().
 */
#include "ui/ventanas/ventana_jugadores.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/base/texto.h"

namespace quelvard {

namespace {
// Column numbers of the table. The heading list, the column count of 4 in the constructor and the
// loop in BotonAnyadirClick depend on this order and size.
enum Columna { Nombre, TA, Bono, BO };

// An empty cell stands for a value not given, so a stored 0 still shows as "0".
QString numeroOpcional(const std::optional<std::int32_t>& v) { return v ? QString::number(*v) : QString(); }

// A missing cell, blank text, "12.5" or a number too big for an int gives no value rather than 0,
// so the caller picks the fallback; " 12 " gives 12.
std::optional<std::int32_t> leerNumero(const QTableWidgetItem* item) {
    if (item == nullptr) return std::nullopt;
    bool ok = false;
    const int v = item->text().trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(v) : std::nullopt;
}
}  // namespace

TVentanaJugadores::TVentanaJugadores(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaJugadores"));
    setWindowTitle(QStringLiteral("Jugadores"));
    setAccessibleName(windowTitle());

    auto* explicacion = new QLabel(
        QStringLiteral("Los personajes de los jugadores, guardados de un combate al siguiente. La TA dice a quién "
                       "ataca un enemigo; la iniciativa y la BO son opcionales."),
        this);
    explicacion->setWordWrap(true);

    tabla_ = new QTableWidget(0, 4, this);
    tabla_->setObjectName(QStringLiteral("TablaJugadores"));
    tabla_->setAccessibleName(QStringLiteral("Personajes de los jugadores"));
    tabla_->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("TA"), QStringLiteral("Bono de iniciativa"), QStringLiteral("BO")});
    tabla_->horizontalHeader()->setSectionResizeMode(Nombre, QHeaderView::Stretch);
    // The numbers' columns as wide as their headings, whole.
    for (int c : {TA, Bono, BO}) tabla_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    tabla_->verticalHeader()->setDefaultSectionSize(24);
    tabla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);

    BotonAnyadir = new QPushButton(QStringLiteral("Añadir"), this);
    BotonAnyadir->setObjectName(QStringLiteral("BotonAnyadir"));
    BotonQuitar = new QPushButton(QStringLiteral("Quitar"), this);
    BotonQuitar->setObjectName(QStringLiteral("BotonQuitar"));
    connect(BotonAnyadir, &QPushButton::clicked, this, &TVentanaJugadores::BotonAnyadirClick);
    connect(BotonQuitar, &QPushButton::clicked, this, &TVentanaJugadores::BotonQuitarClick);

    auto* botones = new QDialogButtonBox(this);
    QPushButton* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fila = new QHBoxLayout;
    fila->addWidget(BotonAnyadir);
    fila->addWidget(BotonQuitar);
    fila->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(explicacion);
    todo->addWidget(tabla_);
    todo->addLayout(fila);
    todo->addWidget(botones);
    resize(480, 340);
}

void TVentanaJugadores::setJugadores(const Jugadores& partida) {
    // The old rows go first, so a second call replaces the party instead of adding to it.
    tabla_->setRowCount(0);
    for (const Jugador& j : partida) {
        const int f = tabla_->rowCount();
        tabla_->insertRow(f);
        tabla_->setItem(f, Nombre, new QTableWidgetItem(desdeWin1252(j.nombre)));
        tabla_->setItem(f, TA, new QTableWidgetItem(QString::number(j.ta)));
        tabla_->setItem(f, Bono, new QTableWidgetItem(numeroOpcional(j.bonoIniciativa)));
        tabla_->setItem(f, BO, new QTableWidgetItem(numeroOpcional(j.bo)));
    }
}

Jugadores TVentanaJugadores::jugadores() const {
    Jugadores r;
    // The cap counts characters kept, not rows read, so nameless rows use up none of it.
    for (int f = 0; f < tabla_->rowCount() && r.size() < maximoJugadores; ++f) {
        const QTableWidgetItem* nombre = tabla_->item(f, Nombre);
        const QString texto = nombre != nullptr ? nombre->text().trimmed() : QString();
        if (texto.isEmpty()) continue;
        Jugador j;
        j.nombre = aWin1252(texto);
        j.ta = leerNumero(tabla_->item(f, TA)).value_or(1);
        j.bonoIniciativa = leerNumero(tabla_->item(f, Bono));
        j.bo = leerNumero(tabla_->item(f, BO));
        // The cells accept free text, so the limits are applied here, on the way out, and not
        // while typing.
        r.push_back(jugadorLimpio(std::move(j)));
    }
    return r;
}

void TVentanaJugadores::BotonAnyadirClick() {
    // Nameless rows do count here: at the cap the click does nothing until a row is removed.
    if (tabla_->rowCount() >= static_cast<int>(maximoJugadores)) return;
    const int f = tabla_->rowCount();
    tabla_->insertRow(f);
    // The new row starts with armour type 1, the same value jugadores() falls back to.
    for (int c = 0; c < 4; ++c) tabla_->setItem(f, c, new QTableWidgetItem(c == TA ? QStringLiteral("1") : QString()));
    tabla_->setCurrentCell(f, Nombre);
    // The name is opened for typing at once, since a row left without one is dropped on reading.
    tabla_->editItem(tabla_->item(f, Nombre));
}

void TVentanaJugadores::BotonQuitarClick() {
    const int f = tabla_->currentRow();
    // currentRow() is -1 when no cell is current, as in an empty table.
    if (f >= 0) tabla_->removeRow(f);
}

}  // namespace quelvard
