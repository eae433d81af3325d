#include "ui/base/libro_paginas.h"

#include <QPainter>
#include <algorithm>
#include <QResizeEvent>
#include <QStyleOption>
#include <QToolButton>

namespace quelvard {

namespace {
constexpr int margenTexto = 14;

// Tab look: the page shown joins the line under the rows, the others sit back;
// the one under the mouse lights up.
const char* const estiloPestanya =
    "QToolButton { border: 1px solid palette(mid); border-bottom: none; border-top-left-radius: 3px;"
    " border-top-right-radius: 3px; background: palette(button); padding: 0 4px; margin-top: 1px; }"
    "QToolButton:hover { background: palette(light); }"
    "QToolButton:checked { background: palette(window); margin-top: 0px; font-weight: bold; }";
}  // namespace

LibroPaginas::LibroPaginas(QWidget* parent) : QWidget(parent) {
    grupo_.setExclusive(true);
    connect(&grupo_, &QButtonGroup::idClicked, this, &LibroPaginas::setCurrentIndex);
}

int LibroPaginas::addTab(const QString& titulo) {
    auto* b = new QToolButton(this);
    b->setText(titulo);
    b->setAccessibleName(titulo);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QString::fromLatin1(estiloPestanya));
    const int indice = count();
    grupo_.addButton(b, indice);
    pestanyas_.push_back(b);
    datos_.push_back(QVariant());
    b->show();
    if (actual_ < 0) setCurrentIndex(indice);
    colocar();
    return indice;
}

QString LibroPaginas::tabText(int indice) const {
    return indice >= 0 && indice < count() ? pestanyas_[indice]->text() : QString();
}

void LibroPaginas::setTabData(int indice, const QVariant& dato) {
    if (indice >= 0 && indice < count()) datos_[indice] = dato;
}

QVariant LibroPaginas::tabData(int indice) const {
    return indice >= 0 && indice < count() ? datos_[indice] : QVariant();
}

QToolButton* LibroPaginas::boton(int indice) const {
    return indice >= 0 && indice < count() ? pestanyas_[indice] : nullptr;
}

void LibroPaginas::setCurrentIndex(int indice) {
    if (indice < 0 || indice >= count()) return;
    pestanyas_[indice]->setChecked(true);
    if (indice == actual_) return;
    actual_ = indice;
    colocar();
    emit currentChanged(indice);
}

void LibroPaginas::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    colocar();
}

void LibroPaginas::paintEvent(QPaintEvent*) {
    // The line the tabs stand on.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// Fills rows left to right, then stretches each row to the full width, as
// multi-row tabs do. The row holding the page shown goes last, next to the
// line, so that the chosen tab always touches its page.
void LibroPaginas::colocar() {
    if (pestanyas_.isEmpty()) return;
    const int ancho = std::max(1, width());
    QVector<int> naturales;
    int total = 0;
    for (auto* b : pestanyas_) {
        naturales.push_back(b->fontMetrics().horizontalAdvance(b->text()) + margenTexto);
        total += naturales.back();
    }
    // As few rows as fit, with the narrowest widest row that keeps that
    // number, so the tabs are shared out evenly instead of leaving a couple
    // of stretched tabs alone on a row.
    auto repartir = [&](int capacidad) {
        QVector<QVector<int>> r = {{}};
        int usado = 0;
        for (int i = 0; i < count(); ++i) {
            if (!r.back().isEmpty() && usado + naturales[i] > capacidad) {
                r.push_back({});
                usado = 0;
            }
            r.back().push_back(i);
            usado += naturales[i];
        }
        return r;
    };
    QVector<QVector<int>> filas = repartir(ancho);
    const auto numFilas = filas.size();
    for (int capacidad = total / static_cast<int>(numFilas); capacidad < ancho; ++capacidad) {
        auto prueba = repartir(capacidad);
        if (prueba.size() <= numFilas) {
            filas = std::move(prueba);
            break;
        }
    }
    for (int f = 0; f < filas.size(); ++f) {
        if (filas[f].contains(actual_) && f != filas.size() - 1) {
            filas.move(f, filas.size() - 1);
            break;
        }
    }
    const int alto = std::max(1, (height() - 1) / static_cast<int>(filas.size()));
    for (int f = 0; f < filas.size(); ++f) {
        int natural = 0;
        for (int i : filas[f]) natural += naturales[i];
        // Every row spans the full width, each tab in proportion to its caption.
        const double escala = natural > 0 ? static_cast<double>(ancho) / natural : 1.0;
        double x = 0;
        for (int k = 0; k < filas[f].size(); ++k) {
            const int i = filas[f][k];
            const double w = naturales[i] * escala;
            const int izquierda = static_cast<int>(x);
            const int derecha = k == filas[f].size() - 1 ? ancho : static_cast<int>(x + w);
            pestanyas_[i]->setGeometry(izquierda, f * alto, derecha - izquierda, alto);
            x += w;
        }
    }
}

}  // namespace quelvard
