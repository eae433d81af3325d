#pragma once
// The read-only panel of one enemy: a few short lines, redrawn after almost
// every command. Each line is laid out once when the text changes and then
// only painted, which keeps a round end that changes all eight panels well
// under a millisecond; a full text editor lays out a whole document instead.
// When the lines do not fit, a vertical scroll bar appears and the mouse wheel
// scrolls them; the whole text is also the panel's hint.
#include <QFrame>
#include <QStaticText>
#include <QVector>

class QScrollBar;

namespace quelvard {

class PanelTexto : public QFrame {
    Q_OBJECT
public:
    explicit PanelTexto(QWidget* parent = nullptr);

    // Lines separated by '\n'; long lines wrap at the panel's width.
    void setPlainText(const QString& texto);
    QString toPlainText() const { return texto_; }
    void clear() { setPlainText(QString()); }

    // The scroll bar, visible only while the lines do not fit.
    QScrollBar* barra() const noexcept { return barra_; }
    // Where line i (0-based, as split by '\n') is drawn now, in the panel's
    // coordinates; an empty rectangle for a line that does not exist.
    QRect rectLinea(int i) const;
    // The part of the panel the lines are drawn into.
    QRect zonaTexto() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void preparar();
    void actualizarTexto();
    QStaticText prepararLinea(const QString& linea) const;
    int altoLinea(const QStaticText& s) const;
    // Shows or hides the scroll bar as the lines need it and sets its range.
    void ajustarBarra();
    void colocarBarra();

    QString texto_;
    QVector<QStaticText> lineas_;
    QScrollBar* barra_ = nullptr;
};

}  // namespace quelvard
