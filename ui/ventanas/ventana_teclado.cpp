/*
 * Builds a list of keys under bold group titles that the user can only look at, and gives the same
 * content back as text. The constructor leaves the list empty until mostrarTeclas fills it; texto
 * then reads the tree items themselves rather than the groups passed in, so it reports what the
 * widget holds.
 */
#include "ui/ventanas/ventana_teclado.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/base/piezas.h"

namespace quelvard {

TVentanaTeclado::TVentanaTeclado(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VentanaTeclado"));
    setWindowTitle(QStringLiteral("Quelvard Console - Teclado"));
    setAccessibleName(windowTitle());
    new ventanas::CentrarAlMostrar(this);

    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("ListaTeclas"));
    lista_->setAccessibleName(QStringLiteral("Teclas de la ventana principal"));
    lista_->setColumnCount(2);
    lista_->setHeaderLabels({QStringLiteral("Tecla"), QStringLiteral("Qué hace")});
    lista_->setRootIsDecorated(false);
    // The user can neither open nor close a group, so mostrarTeclas has to expand each one itself
    // or its keys would stay hidden.
    lista_->setItemsExpandable(false);
    lista_->setSelectionMode(QAbstractItemView::NoSelection);
    lista_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lista_->header()->setStretchLastSection(true);

    cerrar_ = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar_->setObjectName(QStringLiteral("BotonCerrar"));
    cerrar_->setAccessibleName(cerrar_->text());
    cerrar_->setDefault(true);
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::accept);

    auto* capas = new QVBoxLayout(this);
    capas->addWidget(lista_);
    capas->addWidget(cerrar_, 0, Qt::AlignRight);
    resize(620, 560);
}

void TVentanaTeclado::mostrarTeclas(const QList<GrupoTeclas>& grupos) {
    // Deletes the items of an earlier call, so a second call replaces the list instead of adding
    // to it.
    lista_->clear();
    for (const GrupoTeclas& g : grupos) {
        auto* titulo = new QTreeWidgetItem(lista_, {g.titulo});
        // Spanning and expanding are kept by the view, not the item: both work only because the
        // item was created inside lista_.
        titulo->setFirstColumnSpanned(true);
        QFont negrita = titulo->font(0);
        negrita.setBold(true);
        titulo->setFont(0, negrita);
        for (const TeclaDescrita& t : g.teclas) new QTreeWidgetItem(titulo, {t.tecla, t.accion});
        titulo->setExpanded(true);
    }
}

QStringList TVentanaTeclado::texto() const {
    QStringList lineas;
    for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = lista_->topLevelItem(i);
        lineas << g->text(0);
        for (int j = 0; j < g->childCount(); ++j)
            lineas << g->child(j)->text(0) + QLatin1Char('\t') + g->child(j)->text(1);
    }
    return lineas;
}

}  // namespace quelvard
