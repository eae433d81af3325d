/*
 * Builds the start panel: a title, a sentence of explanation, a row of four buttons and a foot
 * with a check box and "Cerrar". The buttons carry no logic of their own, as each click is passed
 * on as a signal of the panel and the action is left to whoever connects to it. The check box is
 * not stored here; noVolverAMostrar reads it when asked.
 */
#include "ui/principal/bienvenida.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelvard {

namespace {

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& pista) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAccessibleName(texto);
    b->setToolTip(pista);
    // The roll field keeps the cursor whatever is clicked here.
    b->setFocusPolicy(Qt::NoFocus);
    // In a QDialog an auto-default button can answer Enter; this one must not.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TBienvenida::TBienvenida(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Bienvenida"));
    setAccessibleName(QStringLiteral("Para empezar"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);

    auto* titulo = new QLabel(QStringLiteral("Para empezar"), this);
    titulo->setObjectName(QStringLiteral("TituloBienvenida"));
    titulo->setAccessibleName(titulo->text());
    QFont fuente = titulo->font();
    fuente.setBold(true);
    // pixelSize() is -1 for a font set in points, and the title then takes 14 pixels. A 13-pixel
    // font gives 16.
    fuente.setPixelSize(fuente.pixelSize() > 0 ? fuente.pixelSize() + 3 : 14);
    titulo->setFont(fuente);
    const QString explicacion = QStringLiteral(
        "Aún no hay ningún grupo en la mesa. Abre el grupo de ejemplo para probar un combate, o prepara el tuyo:");
    auto* texto = new QLabel(explicacion, this);
    texto->setObjectName(QStringLiteral("TextoBienvenida"));
    texto->setAccessibleName(explicacion);
    texto->setWordWrap(true);

    // A member because botonEjemplo returns it. The other buttons need no pointer after the
    // constructor: the panel is their parent and deletes them.
    ejemplo_ = boton(this, "BotonEjemplo", QStringLiteral("Abrir el grupo de ejemplo"),
                     QStringLiteral("Cinco enemigos listos para atacar: grupo-de-ejemplo.pnj"));
    QPushButton* generar = boton(this, "BotonGenerar", QStringLiteral("Generar un grupo…"),
                                 QStringLiteral("Un grupo al azar de una raza o un patrón (Generación > Generar Grupo)"));
    QPushButton* asistente = boton(this, "BotonAsistente", QStringLiteral("Crear un grupo con el asistente…"),
                                   QStringLiteral("Enemigo a enemigo (Archivo > Nuevo Grupo)"));
    QPushButton* manual = boton(this, "BotonManual", QStringLiteral("Leer el manual"),
                                QStringLiteral("Tu primer combate en cinco minutos (Ayuda > Manual)"));
    noVolver_ = new QCheckBox(QStringLiteral("No volver a mostrar"), this);
    noVolver_->setObjectName(QStringLiteral("NoVolverAMostrar"));
    noVolver_->setAccessibleName(noVolver_->text());
    // Set by hand, as the check box is not made by boton().
    noVolver_->setFocusPolicy(Qt::NoFocus);
    QPushButton* cerrar = boton(this, "BotonCerrarBienvenida", QStringLiteral("Cerrar"),
                                QStringLiteral("La consola queda como siempre; Ayuda > Manual sigue a mano"));

    // Signal to signal: no slot of this class runs, and the bool that clicked carries is dropped.
    connect(ejemplo_, &QPushButton::clicked, this, &TBienvenida::abrirEjemplo);
    connect(generar, &QPushButton::clicked, this, &TBienvenida::generar);
    connect(asistente, &QPushButton::clicked, this, &TBienvenida::asistente);
    connect(manual, &QPushButton::clicked, this, &TBienvenida::manual);
    connect(cerrar, &QPushButton::clicked, this, &TBienvenida::cerrar);

    auto* caminos = new QHBoxLayout;
    for (QPushButton* b : {ejemplo_, generar, asistente, manual}) caminos->addWidget(b);
    // The stretch takes the spare width, so the four buttons stay together at the left.
    caminos->addStretch();
    auto* pie = new QHBoxLayout;
    pie->addWidget(noVolver_);
    pie->addStretch();
    pie->addWidget(cerrar);
    // Given the panel as parent, this layout becomes the panel's own and takes over the two rows
    // added to it.
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(titulo);
    capas->addWidget(texto);
    capas->addLayout(caminos);
    capas->addStretch();
    capas->addLayout(pie);
}

// Reads the live box, so ask before the panel is deleted.
bool TBienvenida::noVolverAMostrar() const { return noVolver_->isChecked(); }

}  // namespace quelvard
