/*
 * Shows the order of the round and turns what the user does into signals, without changing the
 * order itself. mostrar() copies the order into the table and labels; edits come back through
 * alCambiarCelda, and buttons and options through signals, so a change appears in the table when
 * mostrar() is called again with the new order. Rows are tied to lines by the id kept in the Quien
 * cell, because sorting moves lines between rows. poniendo_ is set while mostrar() writes, to tell
 * its own cell changes from the user's, and the declaration delegate shares fasesMostradas_.
 */
#include "ui/ventanas/ventana_orden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/base/dialogos.h"
#include "ui/base/texto.h"

namespace quelvard {

namespace {
// Column numbers, in the order of the heading labels; numeroColumnas stays last so that its value
// is the column count.
enum Columna { Turno, Quien, Declaracion, Iniciativa, Bono, Hecho, numeroColumnas };

// Writing a cell emits itemChanged and repaints it, so a text that is already there is left alone.
void ponerTexto(QTableWidgetItem* item, const QString& texto) {
    if (item->text() != texto) item->setText(texto);
}

// The declaration is the phase's name in its cell; editing it offers the
// phases in a list. A list per row, always drawn, would cost every redraw.
class DelegadoFase : public QStyledItemDelegate {
public:
    // Keeps a pointer to the window's own vector and not a copy: ponerFases assigns into that same
    // vector, so the next editor opened offers the new phases without a new delegate. The vector
    // must outlive the delegate's use.
    DelegadoFase(const std::vector<TextoW1252>* fases, QObject* padre) : QStyledItemDelegate(padre), fases_(fases) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* lista = new QComboBox(padre);
        lista->setObjectName(QStringLiteral("EditorDeclaracion"));
        lista->setAccessibleName(QStringLiteral("Declaración"));
        for (const TextoW1252& f : *fases_) lista->addItem(desdeWin1252(f));
        // A phase picked is the declaration at once, as a list in a form would be.
        auto* yo = const_cast<DelegadoFase*>(this);
        // activated comes from a choice by the user and not from setCurrentText, so filling the
        // editor commits nothing. The commit goes before the close, while the list still exists to
        // be read. The const_cast above is there because createEditor is const and these signals
        // are not.
        connect(lista, &QComboBox::activated, yo, [yo, lista] {
            emit yo->commitData(lista);
            emit yo->closeEditor(lista, QAbstractItemDelegate::NoHint);
        });
        return lista;
    }
    // Starts the list on the phase in the cell. An empty cell matches no entry, and the list then
    // stays on its first one.
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(indice.data().toString());
    }
    // Writes the phase's name, not its number; the change of the cell reaches alCambiarCelda,
    // which finds the number from the name.
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
        modelo->setData(indice, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const std::vector<TextoW1252>* fases_;
};

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& pista) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAccessibleName(texto);
    b->setToolTip(pista);
    return b;
}
}  // namespace

// Qt::Window makes this a window of its own even with a parent, which still owns it.
TVentanaOrden::TVentanaOrden(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("VentanaOrden"));
    setWindowTitle(QStringLiteral("Orden del asalto"));
    setAccessibleName(windowTitle());

    etiquetaTurno_ = new QLabel(this);
    etiquetaTurno_->setObjectName(QStringLiteral("EtiquetaTurno"));
    QFont grande = etiquetaTurno_->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    etiquetaTurno_->setFont(grande);
    etiquetaTurno_->setWordWrap(true);
    // Two lines each, whatever they say: a change of turn lays out nothing else.
    etiquetaTurno_->setFixedHeight(2 * QFontMetrics(grande).lineSpacing() + 2);
    etiquetaAsalto_ = new QLabel(this);
    etiquetaAsalto_->setObjectName(QStringLiteral("EtiquetaAsalto"));
    etiquetaAtaque_ = new QLabel(this);
    etiquetaAtaque_->setObjectName(QStringLiteral("EtiquetaAtaque"));
    etiquetaAtaque_->setWordWrap(true);
    etiquetaAtaque_->setFixedHeight(2 * etiquetaAtaque_->fontMetrics().lineSpacing() + 2);
    BotonUsarArma = boton(this, "BotonUsarArma", QStringLiteral("Usar su arma"),
                          QStringLiteral("Muestra la página del arma del enemigo que ataca"));
    connect(BotonUsarArma, &QPushButton::clicked, this, &TVentanaOrden::usarArmaPedido);

    tabla_ = new QTableWidget(0, numeroColumnas, this);
    tabla_->setObjectName(QStringLiteral("TablaOrden"));
    tabla_->setAccessibleName(QStringLiteral("Orden del asalto"));
    tabla_->setHorizontalHeaderLabels({QStringLiteral("Turno"), QStringLiteral("Quién"), QStringLiteral("Declaración"),
                                       QStringLiteral("Iniciativa"), QStringLiteral("Bono"), QStringLiteral("Hecho")});
    tabla_->horizontalHeader()->setSectionResizeMode(Quien, QHeaderView::Stretch);
    tabla_->setColumnWidth(Turno, 76);
    tabla_->setColumnWidth(Declaracion, 130);
    tabla_->setColumnWidth(Iniciativa, 150);
    tabla_->setColumnWidth(Bono, 50);
    tabla_->setColumnWidth(Hecho, 56);
    // Fixed row heights: a change lays out only the rows it touches.
    tabla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabla_->verticalHeader()->setDefaultSectionSize(26);
    tabla_->verticalHeader()->hide();
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since the buttons that act on a line take it from the current row.
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setItemDelegateForColumn(Declaracion, new DelegadoFase(&fasesMostradas_, tabla_));
    // itemChanged also fires for changes made by code, so the slot depends on poniendo_ to let
    // those pass.
    connect(tabla_, &QTableWidget::itemChanged, this, &TVentanaOrden::alCambiarCelda);

    BotonSiguiente = boton(this, "BotonSiguiente", QStringLiteral("Siguiente"),
                           QStringLiteral("Marca la línea actual como hecha y pasa a la siguiente que falta"));
    BotonTirar = boton(this, "BotonTirar", QStringLiteral("Tirar iniciativa"),
                       QStringLiteral("La consola tira la iniciativa de la línea elegida, con su bono"));
    BotonTirarEnemigos = boton(this, "BotonTirarEnemigos", QStringLiteral("Tirar por los enemigos"),
                               QStringLiteral("La consola tira la iniciativa de cada línea de enemigos"));
    BotonSeparar = boton(this, "BotonSeparar", QStringLiteral("Separar"),
                         QStringLiteral("Una línea por enemigo, con la misma declaración e iniciativa"));
    BotonUnir = boton(this, "BotonUnir", QStringLiteral("Unir"),
                      QStringLiteral("Vuelve a juntar en una línea los enemigos de la misma descripción"));
    BotonFases = boton(this, "BotonFases", QStringLiteral("Fases…"), QStringLiteral("Las fases del asalto, en orden"));
    connect(BotonSiguiente, &QPushButton::clicked, this, &TVentanaOrden::BotonSiguienteClick);
    connect(BotonTirar, &QPushButton::clicked, this, &TVentanaOrden::BotonTirarClick);
    connect(BotonTirarEnemigos, &QPushButton::clicked, this, &TVentanaOrden::BotonTirarEnemigosClick);
    connect(BotonSeparar, &QPushButton::clicked, this, &TVentanaOrden::BotonSepararClick);
    connect(BotonUnir, &QPushButton::clicked, this, &TVentanaOrden::BotonUnirClick);
    connect(BotonFases, &QPushButton::clicked, this, &TVentanaOrden::BotonFasesClick);

    comboRegla_ = new QComboBox(this);
    comboRegla_->setObjectName(QStringLiteral("ComboRegla"));
    // Items go in by rule number, so the index in the list is the value of the enum; setOpciones
    // and regla() convert between them on that basis.
    for (int r = 0; r < numeroReglas; ++r)
        comboRegla_->addItem(desdeWin1252(nombreRegla(static_cast<ReglaIniciativa>(r))));
    comboSiguiente_ = new QComboBox(this);
    comboSiguiente_->setObjectName(QStringLiteral("ComboSiguiente"));
    // The position of each text is the number of its IniciativaSiguiente value, as setOpciones
    // casts it; moving a text would change what a choice means.
    comboSiguiente_->addItems({QStringLiteral("se mantienen"), QStringLiteral("se borran"),
                               QStringLiteral("se tiran de nuevo")});
    casillaIniciativas_ = new QCheckBox(QStringLiteral("Mostrar las iniciativas a los jugadores"), this);
    casillaIniciativas_->setObjectName(QStringLiteral("CasillaIniciativas"));
    auto* etiquetaRegla = new QLabel(QStringLiteral("Tirada de iniciativa:"), this);
    etiquetaRegla->setBuddy(comboRegla_);
    auto* etiquetaSiguiente = new QLabel(QStringLiteral("En «Otro Asalto» las iniciativas"), this);
    etiquetaSiguiente->setBuddy(comboSiguiente_);
    // activated and clicked fire for the user's actions and not for setCurrentIndex or setChecked,
    // so setOpciones can load the stored options without announcing them as a change.
    connect(comboRegla_, &QComboBox::activated, this, &TVentanaOrden::opcionesCambiadas);
    connect(comboSiguiente_, &QComboBox::activated, this, &TVentanaOrden::opcionesCambiadas);
    connect(casillaIniciativas_, &QCheckBox::clicked, this, &TVentanaOrden::opcionesCambiadas);

    auto* filaAtaque = new QHBoxLayout;
    filaAtaque->addWidget(etiquetaAtaque_, 1);
    filaAtaque->addWidget(BotonUsarArma);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {BotonSiguiente, BotonTirar, BotonTirarEnemigos, BotonSeparar, BotonUnir, BotonFases})
        botones->addWidget(b);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(etiquetaRegla);
    opciones->addWidget(comboRegla_);
    opciones->addSpacing(12);
    opciones->addWidget(etiquetaSiguiente);
    opciones->addWidget(comboSiguiente_);
    opciones->addStretch();
    opciones->addWidget(etiquetaAsalto_);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(etiquetaTurno_);
    todo->addLayout(filaAtaque);
    todo->addWidget(tabla_, 1);
    todo->addLayout(botones);
    todo->addLayout(opciones);
    todo->addWidget(casillaIniciativas_);
    resize(720, 420);
}

// The shortcut is just shown in the hint, in the platform's notation; this call does not bind the
// key.
void TVentanaOrden::setAtajoSiguiente(const QKeySequence& atajo) {
    BotonSiguiente->setToolTip(QStringLiteral("Marca la línea actual como hecha y pasa a la siguiente que falta (%1)")
                                   .arg(atajo.toString(QKeySequence::NativeText)));
}

void TVentanaOrden::setOpciones(ReglaIniciativa regla, IniciativaSiguiente siguiente, bool mostrarIniciativas) {
    comboRegla_->setCurrentIndex(static_cast<int>(regla));
    comboSiguiente_->setCurrentIndex(static_cast<int>(siguiente));
    casillaIniciativas_->setChecked(mostrarIniciativas);
}

ReglaIniciativa TVentanaOrden::regla() const { return reglaIniciativa(comboRegla_->currentIndex()); }
IniciativaSiguiente TVentanaOrden::iniciativaSiguiente() const {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function of the same name.
    return quelvard::iniciativaSiguiente(comboSiguiente_->currentIndex());
}
bool TVentanaOrden::mostrarIniciativas() const { return casillaIniciativas_->isChecked(); }

// Gives 0 for a row out of range, a row without items or a cell without an id, so 0 means "no
// line" throughout this window and cannot serve as the id of a real one.
std::int32_t TVentanaOrden::lineaDeFila(int fila) const {
    const QTableWidgetItem* item = fila >= 0 && fila < tabla_->rowCount() ? tabla_->item(fila, Quien) : nullptr;
    return item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
}

std::int32_t TVentanaOrden::lineaElegida() const { return lineaDeFila(tabla_->currentRow()); }

// When no row holds the id, the current cell stays as it was.
void TVentanaOrden::elegirLinea(std::int32_t id) {
    for (int f = 0; f < tabla_->rowCount(); ++f)
        if (lineaDeFila(f) == id) tabla_->setCurrentCell(f, Quien);
}

// Joins the two labels as they stand, for example "Asalto 3 · Le toca a: ...", so it is as recent
// as the last mostrar().
QString TVentanaOrden::textoTurno() const {
    return etiquetaAsalto_->text() + QStringLiteral(" · ") + etiquetaTurno_->text();
}

// Without phases there is nothing to declare, so the column is hidden but keeps its number and the
// other columns keep theirs.
void TVentanaOrden::ponerFases(const std::vector<TextoW1252>& fases) {
    fasesMostradas_ = fases;
    tabla_->setColumnHidden(Declaracion, fases.empty());
}

// Writes one line into row f. The items are made the first time the row is used and then reused
// for whatever line falls there, so each property that differs between lines has to be set on each
// call, the id included. It must run with poniendo_ set, as its writes emit itemChanged.
void TVentanaOrden::ponerFila(int f, const LineaAsalto& l, bool actual, int empate, const TipoGrupo& grupo) {
    if (tabla_->item(f, Quien) == nullptr) {
        for (int c = 0; c < numeroColumnas; ++c) {
            auto* item = new QTableWidgetItem;
            // The initiative, bonus and declaration can be typed over; the done mark is a check
            // box, and the turn and name can just be selected.
            const bool editable = c == Iniciativa || c == Bono || c == Declaracion;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags) |
                           (c == Hecho ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            tabla_->setItem(f, c, item);
        }
    }
    QTableWidgetItem* quien = tabla_->item(f, Quien);
    quien->setData(Qt::UserRole, l.id);
    QString nombre = desdeWin1252(nombreLinea(l));
    if (l.clase == ClaseLinea::Enemigos) {
        // The slots are a bit mask. They are listed when some enemy of the line is no longer
        // fighting; while the masks are equal the name alone says enough.
        const std::uint32_t quedan = ranurasEnCombate(l, grupo);
        if (quedan != l.ranuras) {
            QStringList en;
            // Enemy n has bit n - 1. With l.ranuras at 7 and quedan at 5, bits 0 and 2 are set and
            // the text becomes "en combate: 1, 3".
            for (int n = 1; n <= numEnemigos; ++n)
                if ((quedan & (1U << (n - 1))) != 0) en << QString::number(n);
            nombre += QStringLiteral(" — en combate: ") + en.join(QStringLiteral(", "));
        }
    }
    if (empate != 0) nombre += QStringLiteral("  = simultáneo");
    ponerTexto(quien, nombre);
    // Only the current line is marked here; who has acted is the "Hecho" box.
    // A new round changes no more cells than it must, so repaints little.
    ponerTexto(tabla_->item(f, Turno), actual ? QStringLiteral("▶ Ahora") : QString());
    // No initiative shows as an empty cell, and emptying the cell is also how the user clears it.
    ponerTexto(tabla_->item(f, Iniciativa),
               l.origen == OrigenIniciativa::Ninguna ? QString() : desdeWin1252(textoIniciativa(l)));
    ponerTexto(tabla_->item(f, Bono), QString::number(l.bono));
    tabla_->item(f, Hecho)->setCheckState(l.hecha ? Qt::Checked : Qt::Unchecked);
    QFont letra = quien->font();
    // The font is compared first for the same reason as the texts: setting it would repaint the
    // cell.
    if (letra.bold() != actual) {
        letra.setBold(actual);
        quien->setFont(letra);
    }
    // A phase number outside the list, such as -1, or 3 when there are three phases, shows as
    // blank instead of indexing past the end.
    ponerTexto(tabla_->item(f, Declaracion),
               l.fase >= 0 && l.fase < static_cast<std::int32_t>(fasesMostradas_.size())
                   ? desdeWin1252(fasesMostradas_[static_cast<std::size_t>(l.fase)]) : QString());
}

// Brings the whole window up to date from the order given. Phases come before the rows because
// ponerFila looks up their names, and the buttons come last because they depend on the line
// selected once the rows are in place.
void TVentanaOrden::mostrar(const OrdenDelAsalto& o, const TipoGrupo& grupo, int asalto, const OfertaAtaque& oferta) {
    poniendo_ = true;
    if (o.fases != fasesMostradas_) ponerFases(o.fases);
    std::vector<const LineaAsalto*> lineas;
    std::vector<int> empates;
    // One entry per line of o.lineas, including those not shown. The loop filters both lists
    // together so that lineas[i] and empates[i] speak of the same line. The pointers into o.lineas
    // are used during this call and not kept.
    const std::vector<int> todas = simultaneas(o, grupo);
    for (std::size_t i = 0; i < o.lineas.size(); ++i)
        if (enOrden(o.lineas[i], grupo)) {
            lineas.push_back(&o.lineas[i]);
            empates.push_back(todas[i]);
        }
    // Taken before the rows are resized and rewritten, since the same row may hold another line
    // afterwards. The selection then follows the id to its new row.
    const std::int32_t elegida = lineaElegida();
    // Shrinking deletes the items of the rows removed; growing adds rows without items, which
    // ponerFila fills.
    if (tabla_->rowCount() != static_cast<int>(lineas.size())) tabla_->setRowCount(static_cast<int>(lineas.size()));
    for (std::size_t i = 0; i < lineas.size(); ++i)
        ponerFila(static_cast<int>(i), *lineas[i], lineas[i]->id == o.actual, empates[i], grupo);
    if (elegida != 0) elegirLinea(elegida);

    const QString textoAsalto = QStringLiteral("Asalto %1").arg(asalto);
    if (etiquetaAsalto_->text() != textoAsalto) etiquetaAsalto_->setText(textoAsalto);
    QString turno;
    // Three cases: a line has the turn; no line has it because none is in the order; or there are
    // lines and none is current, which is shown as the end of the round.
    if (const LineaAsalto* actual = lineaActual(o)) {
        turno += QStringLiteral("Le toca a: ") + desdeWin1252(nombreLinea(*actual));
        const QString fase = desdeWin1252(nombreFase(o, *actual));
        if (!fase.isEmpty()) turno += QStringLiteral(" (") + fase + QLatin1Char(')');
    } else if (lineas.empty()) {
        turno += QStringLiteral("Nadie en el orden: añade jugadores o abre un grupo.");
    } else {
        turno += QStringLiteral("Todos han actuado: «Otro Asalto» empieza el siguiente.");
    }
    if (etiquetaTurno_->text() != turno) {
        etiquetaTurno_->setText(turno);
        etiquetaTurno_->setAccessibleName(turno);
    }
    if (etiquetaAtaque_->text() != oferta.texto) etiquetaAtaque_->setText(oferta.texto);
    BotonUsarArma->setVisible(oferta.usarArma);
    // Looked up again after the rows changed, as the line selected before may have left the order.
    // Splitting and joining apply to enemy lines, so any other line, or none, disables both
    // buttons.
    const LineaAsalto* elegidaLinea = buscarLinea(o, lineaElegida());
    const bool grupo2 = elegidaLinea != nullptr && elegidaLinea->clase == ClaseLinea::Enemigos;
    BotonSeparar->setEnabled(grupo2);
    BotonUnir->setEnabled(grupo2);
    // Every path must reach this line: with the flag left set, alCambiarCelda would ignore the
    // user's edits from then on.
    poniendo_ = false;
}

// Turns an edited cell into a signal. What is needed is copied out of the item now, because by the
// time the queued call runs the row may show another line or the item may be gone; the id still
// names the line the user edited.
void TVentanaOrden::alCambiarCelda(QTableWidgetItem* item) {
    if (poniendo_ || item == nullptr) return;
    const std::int32_t id = lineaDeFila(item->row());
    if (id == 0) return;
    const QString texto = item->text().trimmed();
    const int columna = item->column();
    const bool hecha = item->checkState() == Qt::Checked;
    // Once the cell's editor has closed: the order sorted again moves the rows.
    QMetaObject::invokeMethod(
        this,
        [this, id, texto, columna, hecha] {
            bool ok = false;
            switch (columna) {
                case Iniciativa: {
                    // Empty text clears the initiative and is a request of its own, unlike text
                    // that is not a number, which emits nothing.
                    if (texto.isEmpty()) {
                        emit iniciativaBorrada(id);
                        return;
                    }
                    // "12", or what the window wrote itself ("12 (tecleada)"): the number first.
                    const int valor = texto.section(QLatin1Char(' '), 0, 0).toInt(&ok);
                    if (ok) emit iniciativaTecleada(id, valor);
                    return;
                }
                case Bono: {
                    // The whole text must be a number here, as the window adds no words to this
                    // cell: "-5" is taken, "5 (x)" and an empty cell are not.
                    const int valor = texto.toInt(&ok);
                    if (ok) emit bonoCambiado(id, valor);
                    return;
                }
                case Hecho: emit marcado(id, hecha); return;
                case Declaracion:
                    // The signal carries the phase's position, so the name is looked up in the
                    // phases shown when the queued call runs; a name no longer among them emits
                    // nothing.
                    for (std::size_t i = 0; i < fasesMostradas_.size(); ++i)
                        if (desdeWin1252(fasesMostradas_[i]) == texto) emit declarado(id, static_cast<std::int32_t>(i));
                    return;
                default: return;
            }
        },
        Qt::QueuedConnection);
}

void TVentanaOrden::BotonSiguienteClick() { emit siguientePedido(); }
// Acts on the selected line, which need not be the one whose turn it is; with none selected the
// click does nothing.
void TVentanaOrden::BotonTirarClick() {
    if (const std::int32_t id = lineaElegida(); id != 0) emit tirarPedido(id);
}
void TVentanaOrden::BotonTirarEnemigosClick() { emit tirarEnemigosPedido(); }
void TVentanaOrden::BotonSepararClick() {
    if (const std::int32_t id = lineaElegida(); id != 0) emit separarPedido(id);
}
void TVentanaOrden::BotonUnirClick() {
    if (const std::int32_t id = lineaElegida(); id != 0) emit unirPedido(id);
}

// Edits the phases as text, one per line, and asks for the new list. fasesMostradas_ is not
// touched here: it changes when mostrar() receives an order that has the new phases.
void TVentanaOrden::BotonFasesClick() {
    QStringList actuales;
    for (const std::string& f : fasesMostradas_) actuales << desdeWin1252(f);
    const std::optional<QString> texto = Dialogos::textoLargo(
        this, QStringLiteral("Fases del asalto"),
        QStringLiteral("Una fase por línea, en el orden en que se juegan.\nSin ninguna: un solo orden por iniciativa."),
        actuales.join(QLatin1Char('\n')));
    // No value means the dialog was cancelled, which differs from accepting an empty text, the way
    // to ask for no phases.
    if (!texto) return;
    std::vector<std::string> fases;
    for (const QString& linea : texto->split(QLatin1Char('\n'))) fases.push_back(aWin1252(linea));
    // The same phases accepted again change nothing, and are no news for the journal.
    if (fasesLimpias(fases) == fasesMostradas_) return;
    // The list goes out as typed; the cleaned copy served just for the comparison.
    emit fasesPedidas(fases);
}

}  // namespace quelvard
