/*
 * Lets the user pick one title from a list by typing part of it. elegir() fills the list and runs
 * the dialog; each change of the text goes through filtrar(), which rebuilds the list with what
 * coincidencias() finds. As rows move with the filter, every row carries the position of its title
 * in the full list, and that position is what elegir() returns.
 */
#include "ui/ventanas/elegir_pagina.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/piezas.h"

namespace quelvard {

namespace {

// Lower case without accents, as a game master types a name in a hurry.
QString plano(const QString& texto) {
    // Form D splits an accented letter into the letter and a combining mark, which the next line
    // drops: "Página" ends as "pagina", and "ñ" as "n".
    QString s = texto.normalized(QString::NormalizationForm_D).toLower();
    s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return s;
}

QString sinBlancos(QString s) {
    s.removeIf([](QChar c) { return c.isSpace(); });
    return s;
}

}  // namespace

QList<int> TElegirPagina::coincidencias(const QStringList& titulos, const QString& letras) {
    const QString buscado = plano(letras);
    QList<int> porComienzo, porPalabras;
    // Blanks go from both sides of the comparison, so "hacha de" also finds a title written
    // "HachaDe…". Empty letters leave an empty prefix, which every title begins with.
    const QString junto = sinBlancos(buscado);
    const QStringList palabras = buscado.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < titulos.size(); ++i) {
        const QString titulo = plano(titulos[i]);
        if (sinBlancos(titulo).startsWith(junto)) {
            porComienzo << i;
            continue;
        }
        // The order of the words does not matter: "bat h" finds "Hacha de Batalla" too. A slash
        // separates words just as a blank does.
        const QStringList suyas = titulo.split(QRegularExpression(QStringLiteral("[\\s/]+")), Qt::SkipEmptyParts);
        const bool todas = std::all_of(palabras.begin(), palabras.end(), [&suyas](const QString& p) {
            return std::any_of(suyas.begin(), suyas.end(), [&p](const QString& s) { return s.startsWith(p); });
        });
        if (!palabras.isEmpty() && todas) porPalabras << i;
    }
    // Matches by words are given only when no title matches from its beginning; the two lists are
    // not mixed.
    return porComienzo.isEmpty() ? porPalabras : porComienzo;
}

TElegirPagina::TElegirPagina(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ElegirPagina"));
    setWindowTitle(QStringLiteral("Quelvard Console - Página de arma"));
    setAccessibleName(windowTitle());
    new ventanas::CentrarAlMostrar(this);

    auto* rotulo = new QLabel(QStringLiteral("Teclea las primeras letras del arma:"), this);
    rotulo->setObjectName(QStringLiteral("Rotulo"));
    rotulo->setAccessibleName(rotulo->text());
    letras_ = new QLineEdit(this);
    letras_->setObjectName(QStringLiteral("Letras"));
    letras_->setAccessibleName(rotulo->text());
    rotulo->setBuddy(letras_);
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("Paginas"));
    lista_->setAccessibleName(QStringLiteral("Páginas de arma"));
    // Without focus of its own the list can be clicked while typing goes on in the field.
    lista_->setFocusPolicy(Qt::NoFocus);

    auto* botones = new QDialogButtonBox(this);
    QPushButton* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    aceptar->setDefault(true);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(letras_, &QLineEdit::textChanged, this, &TElegirPagina::filtrar);
    connect(lista_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The arrows move through the pages found while the letters keep the cursor.
    new ventanas::Gancho(letras_, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla != Qt::Key_Up && tecla != Qt::Key_Down) return false;
        // With no row chosen currentRow() is -1, so Down goes to row 0 and Up gives -2, which the
        // range check drops.
        const int fila = lista_->currentRow() + (tecla == Qt::Key_Down ? 1 : -1);
        if (fila >= 0 && fila < lista_->count()) lista_->setCurrentRow(fila);
        return true;
    });

    auto* capas = new QVBoxLayout(this);
    capas->addWidget(rotulo);
    capas->addWidget(letras_);
    capas->addWidget(lista_);
    capas->addWidget(botones);
    resize(300, 420);
}

void TElegirPagina::filtrar() {
    // Copied before clear(), which deletes the items.
    const QString elegida = lista_->currentItem() ? lista_->currentItem()->text() : QString();
    lista_->clear();
    for (const int i : coincidencias(titulos_, letras_->text())) {
        auto* fila = new QListWidgetItem(titulos_[i], lista_);
        fila->setData(Qt::UserRole, i);
    }
    // The letters typed choose the first page they find; with none typed the
    // page shown stays chosen.
    int fila = 0;
    if (letras_->text().isEmpty())
        for (int k = 0; k < lista_->count(); ++k)
            if (lista_->item(k)->text() == elegida) fila = k;
    if (lista_->count() > 0) lista_->setCurrentRow(fila);
}

int TElegirPagina::elegir(const QStringList& titulos, int actual) {
    // Set before the field is cleared: clearing a text left from last time runs filtrar(), which
    // reads `titulos_`. If the field was already empty no signal comes, hence the filling by hand
    // below.
    titulos_ = titulos;
    letras_->clear();
    lista_->clear();
    for (int i = 0; i < titulos.size(); ++i) {
        auto* fila = new QListWidgetItem(titulos[i], lista_);
        fila->setData(Qt::UserRole, i);
    }
    if (actual >= 0 && actual < lista_->count()) lista_->setCurrentRow(actual);
    letras_->setFocus(Qt::OtherFocusReason);
    // Accepting while the letters find nothing leaves no current row, and counts as leaving
    // without a choice.
    if (exec() != QDialog::Accepted || lista_->currentItem() == nullptr) return -1;
    // The position in `titulos`, not the row: the only row left by a filter may be page 17.
    return lista_->currentItem()->data(Qt::UserRole).toInt();
}

}  // namespace quelvard
