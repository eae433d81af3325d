#pragma once
// The read-only panel of one enemy: a few short lines, redrawn after almost
// every command. Each line is laid out once when the text changes and then
// only painted, which keeps a round end that changes all eight panels well
// under a millisecond; a full text editor lays out a whole document instead.
#include <QFrame>
#include <QStaticText>
#include <QVector>

namespace quelvard {

class PanelTexto : public QFrame {
    Q_OBJECT
public:
    explicit PanelTexto(QWidget* parent = nullptr);

    // Lines separated by '\n'; long lines wrap at the panel's width.
    void setPlainText(const QString& texto);
    QString toPlainText() const { return texto_; }
    void clear() { setPlainText(QString()); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void preparar();
    QStaticText prepararLinea(const QString& linea) const;

    QString texto_;
    QVector<QStaticText> lineas_;
};

}  // namespace quelvard
