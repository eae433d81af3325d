#pragma once
// Shared by the window suites of the wizard, the template editor and the
// generation window: a scratch working folder, typing into fields, files.
#include <QAbstractSpinBox>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>

namespace pruebas {

// Every case runs in a fresh, empty working folder: the windows look up
// "Patrones.qvl" and "pstandar.ini" there.
class CarpetaDeTrabajo {
public:
    CarpetaDeTrabajo() : anterior_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~CarpetaDeTrabajo() { QDir::setCurrent(anterior_); }
    CarpetaDeTrabajo(const CarpetaDeTrabajo&) = delete;
    CarpetaDeTrabajo& operator=(const CarpetaDeTrabajo&) = delete;

    bool valida() const { return dir_.isValid(); }
    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }
    QString camino() const { return dir_.path(); }

private:
    QString anterior_;
    QTemporaryDir dir_;
};

inline std::filesystem::path aRuta(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

// Types `texto` over whatever the field held, as the user does after the
// field selected its text on entry. Characters go one by one (accents too).
inline void teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}
inline void escribir(QLineEdit* campo, const QString& texto) {
    campo->selectAll();
    teclear(campo, texto);
}
inline void escribir(QAbstractSpinBox* campo, const QString& texto) {
    campo->selectAll();
    teclear(campo, texto);
}
inline void intro(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

inline QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
inline bool escribirArchivo(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace pruebas
